/*
 * Shows the state of one zone in a sheet of one page run by dns_pages::RunOnePageSheet;
 * OnInitDialog fills each field once from the zone and its parent account, and the page has no
 * apply step.
 */
#include "ui/ZoneStatusPage.h"

#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/Zone.h"
#include "ui/DnsRules.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

CZoneStatusPage::CZoneStatusPage(const CZone& zone) : CQxPropertyPage(IDD_ZONE_STATUS_PAGE), m_zone(zone)
{
}

void CZoneStatusPage::Show(const CZone& zone, HWND owner)
{
    CZoneStatusPage page(zone);
    dns_pages::RunOnePageSheet(page, IDS_ZONE_STATUS, owner);
}

bool CZoneStatusPage::OnInitDialog()
{
    // The parent may be null or not a CDnsAccount; the cast then gives null and the server field
    // is left empty.
    const auto* account = dynamic_cast<const CDnsAccount*>(m_zone.GetParent());
    const std::wstring& last = m_zone.GetLastUpdatedAddress();
    std::wstring message = dns_rules::StatusMessage(m_zone.GetErrorText(),
                                                    m_zone.GetUpdateClient().GetSecurityPackage(),
                                                    LoadResourceString(IDS_SPNEGO_SUFFIX));
    // An empty result from dns_rules::StatusMessage is replaced by the IDS_NO_MESSAGE text, so the
    // box shows a placeholder.
    if (message.empty())
        message = LoadResourceString(IDS_NO_MESSAGE);

    SetItemText(IDC_ZSTATUS_ZONE, m_zone.GetDisplayName());
    SetItemText(IDC_ZSTATUS_SERVER, account ? account->GetServer() : std::wstring());
    SetItemText(IDC_ZSTATUS_LAST_ADDRESS,
                last.empty() || last == L"0.0.0.0" ? LoadResourceString(IDS_UNAVAILABLE) : last);
    SetItemText(IDC_ZSTATUS_LAST_UPDATE, m_zone.GetLastUpdateText());
    SetItemText(IDC_ZSTATUS_NEW_ADDRESS, m_zone.GetNewAddressText());
    SetItemText(IDC_ZSTATUS_TEXT, m_zone.GetStatusText());
    SetItemText(IDC_ZSTATUS_MESSAGE, message);
    // The message box is the page's first stop: it gets the focus, but its
    // text should not show up selected.
    PostMessageW(Item(IDC_ZSTATUS_MESSAGE), EM_SETSEL, 0, 0);
    return true;
}
