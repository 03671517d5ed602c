/*
 * Shows a host's names, mode, default port and alternate and offline addresses on the "General"
 * page, and writes them back to the host. OnInitDialog fills the controls and hides or moves the
 * port and address rows the service does not use. OnCommand keeps each address's check box,
 * address box and port box in step. OnValidate runs the host-name checks and the address checks
 * and keeps the name result in m_checked, which OnApply writes to the host together with the
 * addresses and ports read back from the controls.
 */
#include "ui/HostGeneralPage.h"

#include <commctrl.h>

#include <cwchar>

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/Host.h"
#include "ui/UiResources.h"

namespace {

DWORD ParseAddress(const std::wstring& text, bool& valid)
{
    unsigned parts[4] = {};
    wchar_t tail = 0;
    valid = swscanf(text.c_str(), L"%u.%u.%u.%u%lc", &parts[0], &parts[1], &parts[2], &parts[3], &tail) == 4 &&
            parts[0] < 256 && parts[1] < 256 && parts[2] < 256 && parts[3] < 256;
    return valid ? MAKEIPADDRESS(parts[0], parts[1], parts[2], parts[3]) : 0;
}

}  // namespace

CHostGeneralPage::CHostGeneralPage(CHost& host) : CQxPropertyPage(IDD_HOST_GENERAL), m_host(host) {}

bool CHostGeneralPage::IsDynamicShown() const
{
    // Before the dialog exists the check box holds nothing, so the host's stored mode is returned
    // instead; the Parameters page asks for the mode through this method.
    return IsCreated() ? m_fields.IsDynamic() : m_host.IsDynamic();
}

bool CHostGeneralPage::OnInitDialog()
{
    const CServiceDefinition& service = m_host.GetService()->GetDefinition();
    SetItemText(IDC_HOST_SCREEN_NAME, m_host.GetLiteralName());
    m_fields.Attach(GetHwnd(), service);
    m_fields.Show(m_host.GetHostName(), m_host.GetDomain(), m_host.IsDynamic());

    const item_rules::AddressSettings& addresses = m_host.GetAddressSettings();
    SetItemText(IDC_HOST_DEFAULT_PORT, std::to_wstring(addresses.defaultPort));
    // Alternate and offline ports are offered only when the service takes ports and lets the host
    // name its own addresses.
    const bool otherPorts = service.enablePort && !service.useDefaultIp;
    for (const int id : {IDC_HOST_DEFAULT_PORT, IDC_HOST_DEFAULT_PORT_LABEL})
        ShowWindow(Item(id), service.enablePort ? SW_SHOW : SW_HIDE);
    // Without a port row, the address group is moved up into the space that row leaves.
    if (!service.enablePort)
        CloseUpAddresses();
    for (const AddressControls* controls : {&kAlternate, &kOffline}) {
        ShowWindow(Item(controls->port), otherPorts ? SW_SHOW : SW_HIDE);
        ShowWindow(Item(controls->portLabel), otherPorts ? SW_SHOW : SW_HIDE);
    }
    // A service that uses the default address gets empty, disabled alternate and offline rows, so
    // nothing can be entered there.
    if (service.useDefaultIp) {
        ShowAddress(kAlternate, L"", 0);
        ShowAddress(kOffline, L"", 0);
        for (const AddressControls* controls : {&kAlternate, &kOffline}) {
            for (const int id : {controls->check, controls->address, controls->port})
                EnableWindow(Item(id), FALSE);
        }
    } else {
        ShowAddress(kAlternate, addresses.alternateAddress, addresses.alternatePort);
        ShowAddress(kOffline, addresses.offlineAddress, addresses.offlinePort);
    }
    return true;
}

void CHostGeneralPage::CloseUpAddresses() const
{
    // Without the port row the other addresses move up into its place.
    RECT port{};
    RECT group{};
    GetWindowRect(Item(IDC_HOST_DEFAULT_PORT), &port);
    GetWindowRect(Item(IDC_HOST_ADDRESSES), &group);
    // This is the distance in screen pixels between the port box and the top of the group. With
    // the port at y 100 and the group at y 130, every control below moves up 30.
    const int shift = group.top - port.top;
    for (const int id : {IDC_HOST_ADDRESSES, kAlternate.check, kAlternate.address, kAlternate.portLabel,
                         kAlternate.port, kOffline.check, kOffline.address, kOffline.portLabel, kOffline.port}) {
        RECT place{};
        GetWindowRect(Item(id), &place);
        // GetWindowRect gives screen coordinates while SetWindowPos needs the page's client
        // coordinates, so both corners are mapped first.
        MapWindowPoints(nullptr, GetHwnd(), reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(Item(id), nullptr, place.left, place.top - shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CHostGeneralPage::ShowAddress(const AddressControls& controls, const std::wstring& address, unsigned port) const
{
    bool valid = false;
    const DWORD packed = ParseAddress(address, valid);
    // The box is ticked only for an address that parses, and its port is shown only then. A stored
    // but malformed address therefore appears as an unticked row with port 0.
    CheckDlgButton(GetHwnd(), controls.check, valid ? BST_CHECKED : BST_UNCHECKED);
    if (valid)
        SendMessageW(Item(controls.address), IPM_SETADDRESS, 0, static_cast<LPARAM>(packed));
    else
        SendMessageW(Item(controls.address), IPM_CLEARADDRESS, 0, 0);
    SetItemText(controls.port, std::to_wstring(valid ? port : 0));
    EnableAddress(controls);
}

void CHostGeneralPage::EnableAddress(const AddressControls& controls) const
{
    const bool on = IsDlgButtonChecked(GetHwnd(), controls.check) == BST_CHECKED;
    EnableWindow(Item(controls.address), on);
    EnableWindow(Item(controls.port), on);
}

bool CHostGeneralPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    // The name fields get each command first; only the commands they leave are matched against the
    // two address check boxes.
    if (m_fields.OnCommand(id, code))
        return true;
    for (const AddressControls* controls : {&kAlternate, &kOffline}) {
        if (static_cast<int>(id) == controls->check && code == BN_CLICKED) {
            // Unticking clears the address and sets the port to 0, so ReadAddress and the checks
            // then see an empty row.
            if (IsDlgButtonChecked(GetHwnd(), controls->check) != BST_CHECKED) {
                SendMessageW(Item(controls->address), IPM_CLEARADDRESS, 0, 0);
                SetItemText(controls->port, L"0");
            }
            EnableAddress(*controls);
            return true;
        }
    }
    return false;
}

std::vector<std::wstring> CHostGeneralPage::OtherHostNames() const
{
    std::vector<std::wstring> names;
    // Collects the names of the host's siblings under the same parent, compared by pointer so this
    // host is left out. A host without a parent gets an empty list.
    if (const CItem* account = m_host.GetParent()) {
        for (const auto& child : account->GetChildren()) {
            if (child.get() != &m_host)
                names.push_back(child->GetLiteralName());
        }
    }
    return names;
}

bool CHostGeneralPage::OnValidate()
{
    // The result is kept in m_checked because OnApply writes its host name, domain and flags
    // without checking them again.
    m_checked = ddns_rules::CheckHost(m_fields.Gather(GetItemText(IDC_HOST_SCREEN_NAME), OtherHostNames()));
    // The checks' cut form of the host name is shown when the name passed or when the refusal is
    // for a blank name, so the box shows what will be stored.
    if (m_checked.refusal.messageId == IDS_HOST_NAME_BLANK || !m_checked.refusal)
        m_fields.SetHostName(m_checked.hostName);
    if (m_checked.refusal)
        return Refuse(m_fields.ControlOf(m_checked.refusal.field), m_checked.refusal.messageId);
    // Address checks run only after the name checks pass, and the first refused row takes the
    // focus.
    for (const AddressControls* controls : {&kAlternate, &kOffline}) {
        const bool ticked = IsDlgButtonChecked(GetHwnd(), controls->check) == BST_CHECKED;
        DWORD packed = 0;
        const int filled = static_cast<int>(
            SendMessageW(Item(controls->address), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed)));
        if (const unsigned message = ddns_rules::CheckAddress(ticked, filled))
            return Refuse(controls->address, message);
    }
    return true;
}

void CHostGeneralPage::ReadAddress(const AddressControls& controls, std::wstring& address, uint32_t& port) const
{
    DWORD packed = 0;
    const bool ticked = IsDlgButtonChecked(GetHwnd(), controls.check) == BST_CHECKED;
    const auto filled = SendMessageW(Item(controls.address), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
    // An unticked row, or one with fewer than four fields filled, is stored as an empty address
    // with port 0.
    if (!ticked || filled != 4) {
        address.clear();
        port = 0;
        return;
    }
    address = std::to_wstring(FIRST_IPADDRESS(packed)) + L"." + std::to_wstring(SECOND_IPADDRESS(packed)) + L"." +
              std::to_wstring(THIRD_IPADDRESS(packed)) + L"." + std::to_wstring(FOURTH_IPADDRESS(packed));
    port = ReadPort(controls.port);
}

uint32_t CHostGeneralPage::ReadPort(int id) const
{
    const std::wstring text = GetItemText(id);
    const unsigned long value = wcstoul(text.c_str(), nullptr, 10);
    // wcstoul reads the leading decimal digits and gives 0 for text without any. Values above
    // 65535 are clamped, so "70000" becomes 65535.
    return value > 0xFFFF ? 0xFFFF : static_cast<uint32_t>(value);
}

void CHostGeneralPage::OnApply()
{
    m_host.SetName(GetItemText(IDC_HOST_SCREEN_NAME));
    m_host.SetHostName(m_checked.hostName);
    m_host.SetDomain(m_checked.domain);
    m_host.SetDomainFlags(m_checked.ownDomain, m_checked.selectable);
    m_host.SetDynamic(m_fields.IsDynamic());
    item_rules::AddressSettings& addresses = m_host.GetAddressSettings();
    const CServiceDefinition& service = m_host.GetService()->GetDefinition();
    // For a service without ports the box was hidden, so the stored default port stays untouched.
    addresses.defaultPort = service.enablePort ? ReadPort(IDC_HOST_DEFAULT_PORT) : addresses.defaultPort;
    ReadAddress(kAlternate, addresses.alternateAddress, addresses.alternatePort);
    ReadAddress(kOffline, addresses.offlineAddress, addresses.offlinePort);
    // The ports of the other addresses are zeroed when the service does not show them, whatever
    // the hidden boxes held.
    if (!service.enablePort || service.useDefaultIp) {
        addresses.alternatePort = 0;
        addresses.offlinePort = 0;
    }
}
