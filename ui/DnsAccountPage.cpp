/*
 * Binds one DNS account to the shared account fields. The page passes its setup, commands,
 * validation and applying on to m_fields, along with the names of the account's siblings other
 * than itself, so the account's own name never counts as taken.
 */
#include "ui/DnsAccountPage.h"

#include "dnsupdate/DnsAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"

CDnsAccountPage::CDnsAccountPage(CDnsAccount& account) : CQxPropertyPage(IDD_DNS_ACCOUNT_PAGE), m_account(account)
{
}

bool CDnsAccountPage::Edit(CDnsAccount& account, HWND owner)
{
    CDnsAccountPage page(account);
    return dns_pages::RunOnePageSheet(page, IDS_DNS_ACCOUNT_PROPERTIES, owner);
}

bool CDnsAccountPage::OnInitDialog()
{
    m_fields.Show(m_account);
    return true;
}

bool CDnsAccountPage::OnCommand(UINT id, UINT code, HWND control)
{
    // Commands the fields handle stop here; the rest go to the base page.
    return m_fields.OnCommand(id, code) || CQxPropertyPage::OnCommand(id, code, control);
}

bool CDnsAccountPage::OnValidate()
{
    return m_fields.Validate(dns_pages::OtherChildNames(m_account.GetParent(), &m_account));
}

void CDnsAccountPage::OnApply()
{
    m_fields.Apply(m_account);
}
