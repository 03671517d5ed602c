/*
 * Shows a one-page, read-only sheet with a server list's name and child count, captioned by the
 * list's server type.
 */
#include "ui/ListInfoPage.h"

#include <string>

#include "config/Servers.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"

CListInfoPage::CListInfoPage(const CServers& list) : CQxPropertyPage(IDD_LIST_INFO_PAGE), m_list(list)
{
}

UINT CListInfoPage::CaptionOf(const CServers& list)
{
    // Types 1, 3, 4 and 5 pick the DNS, FTP, LDAP and SMTP captions. Any other type gives 0, which
    // Show treats as having no sheet.
    switch (list.GetServerType()) {
    case 1: return IDS_DNS_SERVER_PROPERTIES;
    case 3: return IDS_FTP_SERVER_PROPERTIES;
    case 4: return IDS_LDAP_SERVER_PROPERTIES;
    case 5: return IDS_SMTP_SERVER_PROPERTIES;
    default: return 0;
    }
}

bool CListInfoPage::Show(const CServers& list, HWND owner)
{
    const UINT caption = CaptionOf(list);
    if (caption == 0)
        return false;
    CListInfoPage page(list);
    // True only means the sheet was shown, whatever the user chose.
    dns_pages::RunOnePageSheet(page, caption, owner);
    return true;
}

bool CListInfoPage::OnInitDialog()
{
    SetItemText(IDC_INFO_NAME, m_list.GetName());
    SetItemText(IDC_INFO_COUNT, std::to_wstring(m_list.GetChildCount()));
    return true;
}
