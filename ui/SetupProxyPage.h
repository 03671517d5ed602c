#pragma once
// The "Proxy" page: Internet Explorer's proxy for web requests, and the
// SOCKS proxy of the other connections.

#include "ui/SetupPage.h"

struct SetupSettings;

class CSetupProxyPage : public CSetupPage {
public:
    explicit CSetupProxyPage(SetupSettings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    void UpdateControls();

    SetupSettings& m_settings;
};
