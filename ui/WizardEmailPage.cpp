/*
 * E-mail page of the SMTP assistant. CEmailFields handles the recipient's controls. Next validates
 * the recipient against the names under the sheet's target account, stores it as the sheet's new
 * e-mail, and takes the next page from dns_rules.
 */
#include "ui/WizardEmailPage.h"

#include "targets/SmtpAccount.h"
#include "ui/DnsPageTools.h"
#include "ui/SmtpWizardSheet.h"
#include "ui/UiResources.h"

CWizardEmailPage::CWizardEmailPage(CSmtpWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_EMAIL, IDS_WIZARD_EMAIL_TITLE, IDS_WIZARD_ITEM_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardEmailPage::OnCommand(UINT id, UINT code, HWND control)
{
    // The fields see each command first; the base class gets only those they do not handle.
    return m_fields.OnCommand(id, code) || CWizardPage::OnCommand(id, code, control);
}

void CWizardEmailPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetFocus(Item(IDC_EMAIL_NAME));
}

int CWizardEmailPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Zone);
}

int CWizardEmailPage::OnWizardNext()
{
    // Names are checked among the target account's children, with no item excluded.
    if (!m_fields.Validate(dns_pages::OtherChildNames(m_sheet.GetTargetAccount(), nullptr)))
        return -1;
    // The recipient reaches the sheet only after validation passes.
    m_sheet.GetNewEmail() = m_fields.Read();
    return m_sheet.PageOf(dns_rules::NextStep(dns_rules::Step::Zone, m_sheet.GetChoice()));
}
