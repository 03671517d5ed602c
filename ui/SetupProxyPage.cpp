/*
 * Property page for the Internet Explorer proxy switch and a SOCKS proxy. OnInitDialog maps the
 * stored proxyType onto the SOCKS box and a two-entry version list. UpdateControls enables the
 * server and port with the SOCKS box, and the login fields only for version 5. OnValidate and
 * OnApply both read the controls into a setup_rules::ProxyEntry, so CheckProxy and StoreProxy see
 * the same values.
 */
#include "ui/SetupProxyPage.h"

#include "app/SetupSettings.h"
#include "ui/SetupControls.h"
#include "ui/SetupRules.h"
#include "ui/UiResources.h"
#include "util/Resources.h"
#include "util/SystemUi.h"

using setup_rules::ProxyEntry;
using setup_rules::ProxyField;

namespace {

constexpr int kConnectionsTab = 4;
// Version 5 is the second entry of the list that OnInitDialog builds.
constexpr int kVersion5 = 1;   // index in the type list

ProxyEntry ReadEntry(const CQxPropertyPage& page)
{
    const HWND window = page.GetHwnd();
    ProxyEntry entry;
    entry.socks = IsChecked(window, IDC_PROXY_SOCKS);
    entry.version5 = GetChoice(window, IDC_PROXY_TYPE) == kVersion5;
    entry.server = page.GetItemText(IDC_PROXY_SERVER);
    BOOL ok = FALSE;
    // A blank or non-numeric port reads as 0, which CheckProxy refuses; a value such as 99999 is
    // read as is and refused as above 65535.
    const UINT port = GetDlgItemInt(window, IDC_PROXY_PORT, &ok, FALSE);
    entry.port = ok ? port : 0;
    entry.userName = page.GetItemText(IDC_PROXY_USER);
    entry.password = page.GetItemText(IDC_PROXY_PASSWORD);
    return entry;
}

int ControlOf(ProxyField field)
{
    switch (field) {
    case ProxyField::Server:
        return IDC_PROXY_SERVER;
    case ProxyField::Port:
        return IDC_PROXY_PORT;
    case ProxyField::UserName:
        return IDC_PROXY_USER;
    case ProxyField::Password:
        return IDC_PROXY_PASSWORD;
    case ProxyField::None:
        break;
    }
    // ProxyField::None has no control and gives 0.
    return 0;
}

}  // namespace

CSetupProxyPage::CSetupProxyPage(SetupSettings& settings) : CSetupPage(IDD_SETUP_PROXY), m_settings(settings)
{
}

bool CSetupProxyPage::OnInitDialog()
{
    const HWND page = GetHwnd();
    const CQxOptions& options = m_settings.options;
    SetChecked(page, IDC_PROXY_USE_IE, options.useIEProxySettings != 0);
    SetChecked(page, IDC_PROXY_SOCKS, options.proxyType != CQxOptions::kNoProxy);
    const HWND types = Item(IDC_PROXY_TYPE);
    for (UINT text : {IDS_SOCKS_VERSION_4, IDS_SOCKS_VERSION_5})
        SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResourceString(text).c_str()));
    // kProxyWithLogin selects version 5; any other type, including no proxy, selects version 4.
    SendMessageW(types, CB_SETCURSEL, options.proxyType == CQxOptions::kProxyWithLogin ? kVersion5 : 0, 0);
    SendMessageW(Item(IDC_PROXY_SERVER), EM_LIMITTEXT, 255, 0);
    // The five-digit limit lets a port up to 99999 be typed, and CheckProxy refuses anything above
    // 65535.
    SendMessageW(Item(IDC_PROXY_PORT), EM_LIMITTEXT, 5, 0);
    SetItemText(IDC_PROXY_SERVER, options.proxyServer);
    SetDlgItemInt(page, IDC_PROXY_PORT, options.proxyPort, FALSE);
    SetItemText(IDC_PROXY_USER, options.proxyUserName);
    SetItemText(IDC_PROXY_PASSWORD, options.proxyPassword);
    UpdateControls();
    return true;
}

void CSetupProxyPage::UpdateControls()
{
    const HWND page = GetHwnd();
    const bool useIe = IsChecked(page, IDC_PROXY_USE_IE);
    EnableControl(page, IDC_PROXY_IE_TEXT, useIe);
    EnableControl(page, IDC_PROXY_CONFIGURE, useIe);
    const bool socks = IsChecked(page, IDC_PROXY_SOCKS);
    for (int id : {IDC_PROXY_TYPE_LABEL, IDC_PROXY_TYPE, IDC_PROXY_SERVER_LABEL, IDC_PROXY_SERVER,
                   IDC_PROXY_PORT_LABEL, IDC_PROXY_PORT, IDC_PROXY_DEFAULTS})
        EnableControl(page, id, socks);
    // The login fields need both SOCKS and version 5.
    const bool login = socks && GetChoice(page, IDC_PROXY_TYPE) == kVersion5;
    for (int id : {IDC_PROXY_USER_LABEL, IDC_PROXY_USER, IDC_PROXY_PASSWORD_LABEL, IDC_PROXY_PASSWORD})
        EnableControl(page, id, login);
}

bool CSetupProxyPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    switch (id) {
    case IDC_PROXY_USE_IE:
    case IDC_PROXY_SOCKS:
        if (code != BN_CLICKED)
            return false;
        UpdateControls();
        return true;
    case IDC_PROXY_TYPE:
        if (code != CBN_SELCHANGE)
            return false;
        UpdateControls();
        return true;
    case IDC_PROXY_DEFAULTS:
        if (code != BN_CLICKED)
            return false;
        // Defaults resets only the port.
        SetDlgItemInt(GetHwnd(), IDC_PROXY_PORT, setup_rules::kDefaultSocksPort, FALSE);
        return true;
    case IDC_PROXY_CONFIGURE:
        if (code != BN_CLICKED)
            return false;
        OpenControlPanelApplet(L"inetcpl.cpl", kConnectionsTab);
        return true;
    default:
        return false;
    }
}

bool CSetupProxyPage::OnValidate()
{
    const setup_rules::Refusal refusal = setup_rules::CheckProxy(ReadEntry(*this));
    if (refusal.messageId == 0)
        return true;
    // The refusal's field picks the edit the message points at.
    return Refuse(ControlOf(refusal.field), refusal.messageId);
}

void CSetupProxyPage::OnApply()
{
    m_settings.options.useIEProxySettings = IsChecked(GetHwnd(), IDC_PROXY_USE_IE) ? 1 : 0;
    // StoreProxy trims the server and user name; with SOCKS off, it clears them and the password
    // and sets the port to 1080.
    setup_rules::StoreProxy(ReadEntry(*this), m_settings.options);
}
