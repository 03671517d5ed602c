#pragma once
// The engine's side of the setup sheet and of the connection sheet: the
// engine is suspended while they are open, the sheet works on copies, and
// what the user confirmed is applied and saved.

class CQuorvex;

class CSetupSession {
public:
    explicit CSetupSession(CQuorvex& engine) : m_engine(engine) {}

    // The "Setup..." command.
    void RunSetup();
    // The connection sheet; true when the user pressed OK.
    bool SetupConnections();

private:
    CQuorvex& m_engine;
};
