/*
 * Provides the general page of an entry's sheet: a screen name and a distinguished name. The
 * static ShowFields, ValidateFields and ApplyFields work on any page that holds these control ids,
 * and the page's own handlers call them with itself. Edit hands the page to
 * ldapftp_pages::RunItemSheet, which runs the sheet.
 */
#include "ui/EntryPage.h"

#include "config/ItemRules.h"
#include "targets/Entry.h"
#include "ui/DnsPageTools.h"
#include "ui/LdapFtpPageTools.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CEntryPage::CEntryPage(CEntry& entry) : CQxPropertyPage(IDD_ENTRY_PAGE), m_entry(entry)
{
}

bool CEntryPage::Edit(CEntry& entry, int firstPage, HWND owner)
{
    CEntryPage general(entry);
    return ldapftp_pages::RunItemSheet(general, entry, IDS_ENTRY_PROPERTIES, firstPage, owner);
}

void CEntryPage::ShowFields(const CQxPropertyPage& page, const CEntry& entry)
{
    // Limits the name field to the length that item_rules allows before filling it.
    SendMessageW(page.Item(IDC_ITEM_SCREEN_NAME), EM_LIMITTEXT, item_rules::kMaxNameLength, 0);
    page.SetItemText(IDC_ITEM_SCREEN_NAME, entry.GetLiteralName());
    page.SetItemText(IDC_ENTRY_DN, entry.GetDistinguishedName());
}

bool CEntryPage::ValidateFields(const CQxPropertyPage& page, const std::vector<std::wstring>& others)
{
    // ldapftp_pages::Accept gets CheckEntry's result for both fields and the names in others, and
    // its answer is returned.
    return ldapftp_pages::Accept(page, ldapftp_rules::CheckEntry(page.GetItemText(IDC_ITEM_SCREEN_NAME),
                                                                 page.GetItemText(IDC_ENTRY_DN), others));
}

void CEntryPage::ApplyFields(const CQxPropertyPage& page, CEntry& entry)
{
    entry.SetName(page.GetItemText(IDC_ITEM_SCREEN_NAME));
    entry.SetDistinguishedName(page.GetItemText(IDC_ENTRY_DN));
}

bool CEntryPage::OnInitDialog()
{
    ShowFields(*this, m_entry);
    return true;
}

bool CEntryPage::OnValidate()
{
    // others comes from dns_pages::OtherChildNames, called with the parent and this entry.
    return ValidateFields(*this, dns_pages::OtherChildNames(m_entry.GetParent(), &m_entry));
}

void CEntryPage::OnApply()
{
    ApplyFields(*this, m_entry);
}
