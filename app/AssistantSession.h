#pragma once
// The engine's side of the two top-level assistants: the Account Assistant
// and the Getting Started assistant run with the engine suspended. What the
// Account Assistant created is saved when it is finished, and dropped when
// it is cancelled: the configuration is then exactly as it was.

class CQuorvex;

class CAssistantSession {
public:
    explicit CAssistantSession(CQuorvex& engine) : m_engine(engine) {}

    // The "Account Assistant..." command; the sheet's result (12325
    // finished, 2 cancelled; 2 also without a current identity).
    int RunAccountAssistant();
    // True when the user finished the assistant: the engine runs again and
    // the status window is shown. Otherwise the engine stays suspended.
    bool RunGettingStarted();

private:
    // The identities and the connections to the registry; false (after
    // its message) when something could not be written.
    bool SaveConfiguration();

    CQuorvex& m_engine;
};
