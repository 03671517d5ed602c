#pragma once
// The "Options" page: the status box, menus, balloons, start-up, the
// system-wide configuration and the program's upgrades.

#include "ui/SetupPage.h"

struct SetupSettings;

class CSetupOptionsPage : public CSetupPage {
public:
    explicit CSetupOptionsPage(SetupSettings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnApply() override;

private:
    SetupSettings& m_settings;
};
