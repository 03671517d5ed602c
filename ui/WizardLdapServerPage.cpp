/*
 * Drives the LDAP assistant's server page in the same way as the FTP one. The fields are shown
 * from the sheet's new account, checked against the list's other names and stored on Next. The
 * check box feeds dns_rules::NextStep. The one difference in the shown code is the extra true
 * passed to Validate.
 */
#include "ui/WizardLdapServerPage.h"

#include "config/Servers.h"
#include "targets/LdapAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CWizardLdapServerPage::CWizardLdapServerPage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_LDAP_SERVER, IDS_WIZARD_LDAP_SERVER_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardLdapServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The sheet's new account is treated as a CLdapAccount, and the fields start from its values.
    m_fields.Show(static_cast<CLdapAccount&>(m_sheet.GetNewAccount()));
    CheckDlgButton(GetHwnd(), IDC_TGT_WANT_ITEM, BST_CHECKED);
    return true;
}

bool CWizardLdapServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CWizardPage::OnCommand(id, code, control);
}

void CWizardLdapServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_TGT_NAME));
}

int CWizardLdapServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Server);
}

int CWizardLdapServerPage::OnWizardNext()
{
    auto& account = static_cast<CLdapAccount&>(m_sheet.GetNewAccount());
    // The account is excluded from the names so its own name does not count as taken. A refusal
    // keeps the page before anything is applied.
    if (!m_fields.Validate(dns_pages::OtherChildNames(&m_sheet.GetList(), &account), true))
        return -1;
    m_fields.Apply(account);
    // Must be set before NextStep reads the choice below.
    m_sheet.GetChoice().wantZone = IsDlgButtonChecked(GetHwnd(), IDC_TGT_WANT_ITEM) == BST_CHECKED;
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Server, m_sheet.GetChoice()));
}
