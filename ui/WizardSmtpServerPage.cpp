/*
 * Lets the user enter a new SMTP server's fields into the sheet's new account and choose whether
 * an e-mail address step follows. The shared field helper shows, checks and stores the values, and
 * the sheet's step rules pick the neighbouring pages.
 */
#include "ui/WizardSmtpServerPage.h"

#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "ui/DnsPageTools.h"
#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"

CWizardSmtpServerPage::CWizardSmtpServerPage(CTargetWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_SMTP_SERVER, IDS_WIZARD_SMTP_SERVER_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardSmtpServerPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The fields start from the sheet's new account, cast to CSmtpAccount, and the e-mail box
    // starts checked.
    m_fields.Show(static_cast<CSmtpAccount&>(m_sheet.GetNewAccount()));
    CheckDlgButton(GetHwnd(), IDC_SMTP_WANT_EMAIL, BST_CHECKED);
    return true;
}

bool CWizardSmtpServerPage::OnCommand(UINT id, UINT code, HWND control)
{
    return m_fields.OnCommand(id, code) || CWizardPage::OnCommand(id, code, control);
}

void CWizardSmtpServerPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_SMTP_NAME));
}

int CWizardSmtpServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Server);
}

int CWizardSmtpServerPage::OnWizardNext()
{
    auto& account = static_cast<CSmtpAccount&>(m_sheet.GetNewAccount());
    // Validation runs before Apply, so a refused entry leaves the account untouched and -1 keeps
    // this page.
    if (!m_fields.Validate(dns_pages::OtherChildNames(&m_sheet.GetList(), &account)))
        return -1;
    m_fields.Apply(account);
    m_sheet.GetChoice().wantZone = IsDlgButtonChecked(GetHwnd(), IDC_SMTP_WANT_EMAIL) == BST_CHECKED;
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Server, m_sheet.GetChoice()));
}
