/*
 * Drives the FTP assistant's server page. On creation, the fields show the sheet's new account. On
 * Next, the fields are checked against the other names in the sheet's list and then stored back
 * into that same account. The check box, saved in the sheet's shared choice, lets
 * dns_rules::NextStep pick the following page.
 */
#include "ui/WizardFtpServerPage.h"

#include "config/Servers.h"
#include "targets/FtpAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"

CWizardFtpServerPage::CWizardFtpServerPage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_FTP_SERVER, IDS_WIZARD_FTP_SERVER_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardFtpServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The sheet's new account is treated as a CFtpAccount, and the fields start from its current
    // values.
    m_fields.Show(static_cast<CFtpAccount&>(m_sheet.GetNewAccount()));
    // Configuring a file next is offered checked by default.
    CheckDlgButton(GetHwnd(), IDC_TGT_WANT_ITEM, BST_CHECKED);
    return true;
}

bool CWizardFtpServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CWizardPage::OnCommand(id, code, control);
}

void CWizardFtpServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_TGT_NAME));
}

int CWizardFtpServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Server);
}

int CWizardFtpServerPage::OnWizardNext()
{
    auto& account = static_cast<CFtpAccount&>(m_sheet.GetNewAccount());
    // The account itself is left out of the names, so its own name is not a clash. A refusal keeps
    // the page and leaves the account untouched, because Apply runs only after Validate passes.
    if (!m_fields.Validate(dns_pages::OtherChildNames(&m_sheet.GetList(), &account)))
        return -1;
    m_fields.Apply(account);
    // Must be stored before NextStep reads the choice on the next line.
    m_sheet.GetChoice().wantZone = IsDlgButtonChecked(GetHwnd(), IDC_TGT_WANT_ITEM) == BST_CHECKED;
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Server, m_sheet.GetChoice()));
}
