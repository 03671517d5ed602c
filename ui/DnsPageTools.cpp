/*
 * Helpers that the DNS, zone and identity pages call around the dns_rules checks. They gather the
 * sibling names a new name must avoid, map a refused field to its control and show the refusal,
 * and split semicolon lists from the string table. They also move addresses between stored dotted
 * text and the IP address controls, whose check box decides whether the control is used at all.
 */
#include "ui/DnsPageTools.h"

#include <commctrl.h>

#include "config/Item.h"
#include "ui/QxPropertyPage.h"
#include "ui/QxPropertySheet.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace dns_pages {

bool RunOnePageSheet(CQxPropertyPage& page, UINT captionId, HWND owner)
{
    CQxPropertySheet sheet(captionId);
    sheet.AddPage(page);
    // Only IDOK counts as confirmed; any other result of DoModal gives false.
    return sheet.DoModal(owner) == IDOK;
}

std::vector<std::wstring> OtherChildNames(const CItem* parent, const CItem* self)
{
    std::vector<std::wstring> names;
    // With no parent there are no siblings, so no name is taken.
    if (!parent)
        return names;
    for (const auto& child : parent->GetChildren())
        if (child.get() != self)
            names.push_back(child->GetLiteralName());
    return names;
}

int ControlOf(dns_rules::Field field)
{
    using dns_rules::Field;
    switch (field) {
    case Field::Name: return IDC_DNS_NAME;
    case Field::Server: return IDC_DNS_SERVER;
    case Field::Port: return IDC_DNS_PORT;
    case Field::KeyName: return IDC_DNS_KEY_NAME;
    case Field::KeyValue: return IDC_DNS_KEY_VALUE;
    case Field::ScreenName: return IDC_ZONE_SCREEN_NAME;
    case Field::Zone: return IDC_ZONE_ZONE;
    case Field::HostNames: return IDC_ZONE_HOSTS;
    case Field::Ttl: return IDC_ZONE_TTL;
    case Field::Alternate: return IDC_ZONE_ALTERNATE;
    case Field::Offline: return IDC_ZONE_OFFLINE;
    }
    return 0;
}

bool Accept(const CQxPropertyPage& page, const dns_rules::Check& check)
{
    // No refusal accepts without calling Refuse; otherwise the answer is whatever Refuse returns.
    return !check || page.Refuse(ControlOf(check->field), check->messageId);
}

std::vector<std::wstring> LoadStringList(UINT id)
{
    std::vector<std::wstring> entries;
    const std::wstring text = LoadResourceString(id);
    size_t start = 0;
    // The <= keeps a trailing empty entry: "a;b;" gives "a", "b" and "", and an empty string gives
    // one empty entry.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(L';', start), text.size());
        entries.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

dns_rules::AddressInput ReadAddressInput(const CQxDialog& page, int checkId, int addressId)
{
    dns_rules::AddressInput input;
    input.enabled = IsDlgButtonChecked(page.GetHwnd(), checkId) == BST_CHECKED;
    DWORD address = 0;
    // IPM_GETADDRESS answers how many of the four fields are filled; the address value itself is
    // dropped here.
    input.filledFields = static_cast<int>(
        SendMessageW(page.Item(addressId), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
    return input;
}

std::wstring ReadAddress(const CQxDialog& page, int addressId)
{
    const HWND control = page.Item(addressId);
    // A blank control reads as empty text rather than as 0.0.0.0.
    if (SendMessageW(control, IPM_ISBLANK, 0, 0))
        return {};
    DWORD address = 0;
    SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return dns_rules::FormatDottedAddress(address);
}

void ShowAddress(const CQxDialog& page, int checkId, int addressId, const std::wstring& text)
{
    const std::optional<std::uint32_t> address = dns_rules::ParseDottedAddress(text);
    CheckDlgButton(page.GetHwnd(), checkId, address ? BST_CHECKED : BST_UNCHECKED);
    if (address)
        SendMessageW(page.Item(addressId), IPM_SETADDRESS, 0, static_cast<LPARAM>(*address));
    else
        SendMessageW(page.Item(addressId), IPM_CLEARADDRESS, 0, 0);
    // Reapplies the box's state, so the control is disabled when the text held no address.
    EnableAddress(page, checkId, addressId);
}

void EnableAddress(const CQxDialog& page, int checkId, int addressId)
{
    const bool enabled = IsDlgButtonChecked(page.GetHwnd(), checkId) == BST_CHECKED;
    // Clearing before disabling means a later ReadAddress of an unticked box finds it blank.
    if (!enabled)
        SendMessageW(page.Item(addressId), IPM_CLEARADDRESS, 0, 0);
    EnableWindow(page.Item(addressId), enabled);
}

}  // namespace dns_pages
