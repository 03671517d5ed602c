/*
 * Runs a single-page sheet over one LDAP account through CLdapAccountFields. The fields are shown
 * on init, checked on validation with the attribute optional, and written back on apply.
 */
#include "ui/LdapAccountPage.h"

#include "targets/LdapAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CLdapAccountPage::CLdapAccountPage(CLdapAccount& account)
    : CQxPropertyPage(IDD_LDAP_ACCOUNT_PAGE), m_account(account)
{
}

bool CLdapAccountPage::Edit(CLdapAccount& account, HWND owner)
{
    CLdapAccountPage page(account);
    return dns_pages::RunOnePageSheet(page, IDS_LDAP_ACCOUNT_PROPERTIES, owner);
}

bool CLdapAccountPage::OnInitDialog()
{
    m_fields.Show(m_account);
    return true;
}

bool CLdapAccountPage::OnCommand(UINT id, UINT code, HWND control)
{
    // The fields see each command first; the base page gets only the commands they leave
    // unhandled.
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

bool CLdapAccountPage::OnValidate()
{
    // The name must differ from the parent's other children; the account itself is excluded.
    return m_fields.Validate(dns_pages::OtherChildNames(m_account.GetParent(), &m_account), false);
}

void CLdapAccountPage::OnApply()
{
    m_fields.Apply(m_account);
}
