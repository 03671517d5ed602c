#pragma once
// The "Update" page: detection, disconnection, time-out, forced and
// repeated updates.

#include "ui/SetupPage.h"

struct SetupSettings;

class CSetupUpdatePage : public CSetupPage {
public:
    explicit CSetupUpdatePage(SetupSettings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnApply() override;

private:
    void UpdateControls();

    SetupSettings& m_settings;
};
