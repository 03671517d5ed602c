#pragma once
// The engine's side of the setup sheet and of the connection sheet: the
// engine is suspended while they are open, the sheet works on copies, and
// what the user confirmed is applied and saved.

class CIdentity;
class CQuorvex;

class CSetupSession {
public:
    explicit CSetupSession(CQuorvex& engine) : m_engine(engine) {}

    // The "Setup..." command: the sheet on copies of the options; OK
    // applies and saves them with the connections and the identities;
    // Cancel leaves the configuration as it was, the item tree included.
    void RunSetup();
    // The connection sheet; true when the user pressed OK.
    bool SetupConnections();

private:
    // Replaces the identity's tree by the stored one and activates it.
    void ReloadIdentity(CIdentity& identity);

    CQuorvex& m_engine;
};
