/*
 * Shows, reads, validates and stores a zone's fields on whichever page it is attached to. Read
 * gathers the controls into a ZoneInput, which Validate passes to CheckZone and Apply turns into
 * the zone's settings. The address controls are handled only when the page's template has them.
 */
#include "ui/ZoneFields.h"

#include <commctrl.h>

#include "config/ItemRules.h"
#include "dnsupdate/Zone.h"
#include "ui/DnsPageTools.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"

namespace {

// The TTL box's edit limit, in characters.
constexpr int kTtlDigits = 10;

}  // namespace

bool CZoneFields::HasAddresses() const
{
    // On pages whose template lacks the alternate address box, Item returns null, so the address
    // fields are skipped there.
    return m_page.Item(IDC_ZONE_ALTERNATE) != nullptr;
}

void CZoneFields::Show(const CZone& zone) const
{
    SendMessageW(m_page.Item(IDC_ZONE_SCREEN_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    SendMessageW(m_page.Item(IDC_ZONE_TTL), EM_LIMITTEXT, kTtlDigits, 0);
    m_page.SetItemText(IDC_ZONE_SCREEN_NAME, zone.GetLiteralName());
    m_page.SetItemText(IDC_ZONE_ZONE, zone.GetZone());
    m_page.SetItemText(IDC_ZONE_HOSTS, zone.GetHostNames());
    m_page.SetItemText(IDC_ZONE_TTL, std::to_wstring(zone.GetTtl()));
    CheckDlgButton(m_page.GetHwnd(), IDC_ZONE_UPDATE_ZONE, zone.GetUpdateZone() ? BST_CHECKED : BST_UNCHECKED);
    if (HasAddresses()) {
        const item_rules::AddressSettings& addresses = zone.GetAddressSettings();
        dns_pages::ShowAddress(m_page, IDC_ZONE_ALTERNATE_CHECK, IDC_ZONE_ALTERNATE, addresses.alternateAddress);
        dns_pages::ShowAddress(m_page, IDC_ZONE_OFFLINE_CHECK, IDC_ZONE_OFFLINE, addresses.offlineAddress);
    }
}

void CZoneFields::ShowDefaults() const
{
    // Only the limits and the TTL are set, so the other boxes keep whatever the template gives
    // them.
    SendMessageW(m_page.Item(IDC_ZONE_SCREEN_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    SendMessageW(m_page.Item(IDC_ZONE_TTL), EM_LIMITTEXT, kTtlDigits, 0);
    m_page.SetItemText(IDC_ZONE_TTL, std::to_wstring(CZone::kDefaultTtl));
}

bool CZoneFields::OnCommand(UINT id, UINT code) const
{
    // Only button clicks are handled: each checkbox toggles its address box, and false hands
    // anything else back to the page.
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_ZONE_ALTERNATE_CHECK) {
        dns_pages::EnableAddress(m_page, IDC_ZONE_ALTERNATE_CHECK, IDC_ZONE_ALTERNATE);
        return true;
    }
    if (id == IDC_ZONE_OFFLINE_CHECK) {
        dns_pages::EnableAddress(m_page, IDC_ZONE_OFFLINE_CHECK, IDC_ZONE_OFFLINE);
        return true;
    }
    return false;
}

dns_rules::ZoneInput CZoneFields::Read() const
{
    dns_rules::ZoneInput input;
    input.screenName = m_page.GetItemText(IDC_ZONE_SCREEN_NAME);
    input.zone = m_page.GetItemText(IDC_ZONE_ZONE);
    input.hostNames = m_page.GetItemText(IDC_ZONE_HOSTS);
    // The TTL stays as text here, so a check can refuse it before Apply parses it.
    input.ttl = m_page.GetItemText(IDC_ZONE_TTL);
    input.updateZone = IsDlgButtonChecked(m_page.GetHwnd(), IDC_ZONE_UPDATE_ZONE) == BST_CHECKED;
    if (HasAddresses()) {
        input.alternate = dns_pages::ReadAddressInput(m_page, IDC_ZONE_ALTERNATE_CHECK, IDC_ZONE_ALTERNATE);
        input.offline = dns_pages::ReadAddressInput(m_page, IDC_ZONE_OFFLINE_CHECK, IDC_ZONE_OFFLINE);
    }
    return input;
}

bool CZoneFields::Validate(const std::vector<std::wstring>& others) const
{
    return dns_pages::Accept(m_page, dns_rules::CheckZone(Read(), others));
}

void CZoneFields::Apply(CZone& zone) const
{
    const dns_rules::ZoneInput input = Read();
    zone.SetName(input.screenName);
    zone.SetZone(input.zone);
    zone.SetHostNames(input.hostNames);
    // When ParseTtl yields no value, kDefaultTtl is stored.
    zone.SetTtl(dns_rules::ParseTtl(input.ttl).value_or(CZone::kDefaultTtl));
    zone.SetUpdateZone(input.updateZone);
    if (HasAddresses()) {
        item_rules::AddressSettings& addresses = zone.GetAddressSettings();
        // The addresses are written from their boxes with ReadAddress, separately from the
        // ZoneInput used above.
        addresses.alternateAddress = dns_pages::ReadAddress(m_page, IDC_ZONE_ALTERNATE);
        addresses.offlineAddress = dns_pages::ReadAddress(m_page, IDC_ZONE_OFFLINE);
    }
}
