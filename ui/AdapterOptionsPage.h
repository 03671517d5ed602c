#pragma once
// The "Options" page of a network adapter: how often the external address
// is checked, whether a private address counts, and the addresses to
// ignore.

#include <string>
#include <vector>

#include "ui/QxPropertyPage.h"

class CAdapterConnectoid;
class CGateway;

// The adapter's detection settings as the sheet edits them.
struct AdapterSettings {
    bool checkIpChange = true;
    unsigned checkDelay = 600;   // seconds
    bool acceptPrivate = false;
    std::wstring exclusions;
    // The gateways the General page lists (the interval rule depends on them).
    std::vector<CGateway*> gateways;
};

class CAdapterOptionsPage : public CQxPropertyPage {
public:
    CAdapterOptionsPage(CAdapterConnectoid& connection, AdapterSettings& settings);

    // Whether private addresses count and the exclusion list, as the
    // page shows them now (the detection test uses them before OK).
    void ReadDetectionSettings(bool& acceptPrivate, std::wstring& exclusions) const;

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
