/*
 * A property page that edits one FTP account by handing each step to a CFtpAccountFields bound to
 * itself: showing, commands (the fields get them before the base page), checking and storing.
 */
#include "ui/FtpAccountPage.h"

#include "targets/FtpAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CFtpAccountPage::CFtpAccountPage(CFtpAccount& account)
    : CQxPropertyPage(IDD_FTP_ACCOUNT_PAGE), m_account(account)
{
}

bool CFtpAccountPage::Edit(CFtpAccount& account, HWND owner)
{
    CFtpAccountPage page(account);
    return dns_pages::RunOnePageSheet(page, IDS_FTP_ACCOUNT_PROPERTIES, owner);
}

bool CFtpAccountPage::OnInitDialog()
{
    m_fields.Show(m_account);
    return true;
}

bool CFtpAccountPage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

bool CFtpAccountPage::OnValidate()
{
    // The names of the account's siblings under its parent, with the account itself left out.
    return m_fields.Validate(dns_pages::OtherChildNames(m_account.GetParent(), &m_account));
}

void CFtpAccountPage::OnApply()
{
    m_fields.Apply(m_account);
}
