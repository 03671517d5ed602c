#pragma once
// The engine's side of the two top-level assistants: the Account Assistant
// and the Getting Started assistant run with the engine suspended, and what
// they created is saved when they end.

class CQuorvex;

class CAssistantSession {
public:
    explicit CAssistantSession(CQuorvex& engine) : m_engine(engine) {}

    // The "Account Assistant..." command; the sheet's result.
    int RunAccountAssistant();
    // True when the user finished the assistant.
    bool RunGettingStarted();

private:
    CQuorvex& m_engine;
};
