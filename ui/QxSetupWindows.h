#pragma once
// The engine's configuration windows: the setup sheet, the connection
// sheet, the Account Assistant and the Getting Started assistant.

#include "app/SetupWindows.h"

class CQuorvex;

class CQxSetupWindows : public CSetupWindows {
public:
    explicit CQxSetupWindows(CQuorvex& engine) : m_engine(engine) {}

    bool RunSetupSheet(SetupSettings& settings) override;
    bool RunConnectionSheet() override;
    int RunAccountAssistantSheet() override;
    bool RunGettingStartedSheet() override;

private:
    CQuorvex& m_engine;
};
