/*
 * Helpers for the LDAP and FTP pages. They map a rule's field to its control, show a refusal, and
 * read or set check boxes that may be absent. They also run an item's sheet of general plus
 * connections pages, and parse a typed port.
 */
#include "ui/LdapFtpPageTools.h"

#include "ui/BindingPage.h"
#include "ui/DnsRules.h"
#include "ui/QxPropertyPage.h"
#include "ui/QxPropertySheet.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

namespace ldapftp_pages {

int ControlOf(ldapftp_rules::Field field)
{
    using ldapftp_rules::Field;
    switch (field) {
    case Field::Name: return IDC_TGT_NAME;
    case Field::Server: return IDC_TGT_SERVER;
    case Field::Port: return IDC_TGT_PORT;
    case Field::Attribute: return IDC_LDAP_ATTRIBUTE;
    case Field::Login: return IDC_TGT_LOGIN;
    case Field::Password: return IDC_TGT_PASSWORD;
    case Field::ScreenName: return IDC_ITEM_SCREEN_NAME;
    case Field::DistinguishedName: return IDC_ENTRY_DN;
    case Field::FileName: return IDC_FILE_NAME;
    }
    // A value outside the listed fields yields control 0.
    return 0;
}

bool Accept(const CQxPropertyPage& page, const ldapftp_rules::Check& check)
{
    return !check || page.Refuse(ControlOf(check->field), check->messageId);
}

bool IsChecked(const CQxDialog& page, int id)
{
    return page.Item(id) && IsDlgButtonChecked(page.GetHwnd(), id) == BST_CHECKED;
}

void SetChecked(const CQxDialog& page, int id, bool checked)
{
    if (page.Item(id))
        CheckDlgButton(page.GetHwnd(), id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool RunItemSheet(CQxPropertyPage& general, CData& item, UINT captionId, int firstPage, HWND owner)
{
    CBindingPage connections(item);
    CQxPropertySheet sheet(captionId);
    sheet.AddPage(general);
    sheet.AddPage(connections);
    // Only 1 up to the page count minus one moves the start page. With two pages, 1 opens the
    // connections page, while 0, a negative number or 2 keeps the general page.
    if (firstPage > 0 && firstPage < sheet.GetPageCount())
        sheet.SetStartPage(firstPage);
    return sheet.DoModal(owner) == IDOK;
}

DWORD PortOf(const std::wstring& typed, DWORD defaultPort)
{
    // Any text dns_rules::ParsePort rejects gives defaultPort rather than an error.
    return dns_rules::ParsePort(typed).value_or(defaultPort);
}

}  // namespace ldapftp_pages
