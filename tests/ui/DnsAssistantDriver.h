#pragma once
// Fills the DNS pages from a driver thread as a user would: the account's
// fields (account page and the assistant's server page) and the zone's.

#include <windows.h>

#include <string>

#include "ui/UiResources.h"

namespace dns_driver {

// Chooses the signing method as the drop-down list does.
inline void SelectMethod(HWND page, int method)
{
    const HWND combo = GetDlgItem(page, IDC_DNS_METHOD);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(method), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_DNS_METHOD, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

struct Server {
    std::wstring name;
    std::wstring server;
    std::wstring port;   // empty: as shown
    int method = 0;
    std::wstring keyName;
    std::wstring keyValue;
};
inline void FillServer(HWND page, const Server& server)
{
    SetDlgItemTextW(page, IDC_DNS_NAME, server.name.c_str());
    SetDlgItemTextW(page, IDC_DNS_SERVER, server.server.c_str());
    if (!server.port.empty())
        SetDlgItemTextW(page, IDC_DNS_PORT, server.port.c_str());
    SelectMethod(page, server.method);
    SetDlgItemTextW(page, IDC_DNS_KEY_NAME, server.keyName.c_str());
    SetDlgItemTextW(page, IDC_DNS_KEY_VALUE, server.keyValue.c_str());
}

struct Zone {
    std::wstring screenName;
    std::wstring zone;
    std::wstring hostNames;
    std::wstring ttl;   // empty: as shown
};
inline void FillZone(HWND page, const Zone& zone)
{
    SetDlgItemTextW(page, IDC_ZONE_SCREEN_NAME, zone.screenName.c_str());
    SetDlgItemTextW(page, IDC_ZONE_ZONE, zone.zone.c_str());
    SetDlgItemTextW(page, IDC_ZONE_HOSTS, zone.hostNames.c_str());
    if (!zone.ttl.empty())
        SetDlgItemTextW(page, IDC_ZONE_TTL, zone.ttl.c_str());
}

}  // namespace dns_driver
