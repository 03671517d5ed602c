#pragma once
// The "Options" page of a network adapter: how often the external address
// is checked, whether a private address counts, and the addresses to
// ignore.

#include <string>

#include "ui/QxPropertyPage.h"

class CAdapterConnectoid;

// The adapter's detection settings as the sheet edits them.
struct AdapterSettings {
    bool checkIpChange = true;
    unsigned checkDelay = 600;   // seconds
    bool acceptPrivate = false;
    std::wstring exclusions;
};

class CAdapterOptionsPage : public CQxPropertyPage {
public:
    CAdapterOptionsPage(CAdapterConnectoid& connection, AdapterSettings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    void UpdateControls();
    bool IsChecked(int id) const;

    CAdapterConnectoid& m_connection;
    AdapterSettings& m_settings;
    // What OnValidate accepted, for OnApply.
    unsigned m_acceptedDelay = 0;
};
