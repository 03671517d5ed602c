/*
 * Confirmation page of the SMTP assistant. It lists the server from the sheet's target account
 * and, when an e-mail is wanted, the new recipient formatted through CSMTPAddress. Next has the
 * sheet create the items and ends the wizard; a failed creation leaves the page shown.
 */
#include "ui/WizardCreateSmtpServerPage.h"

#include "targets/SMTPAddress.h"
#include "targets/SmtpAccount.h"
#include "ui/SmtpWizardSheet.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CWizardCreateSmtpServerPage::CWizardCreateSmtpServerPage(CSmtpWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_CREATE_SMTP, IDS_WIZARD_CONFIRM_TITLE, IDS_WIZARD_CONFIRM_SUBTITLE), m_sheet(sheet)
{
}

void CWizardCreateSmtpServerPage::OnActivated()
{
    std::wstring summary;
    // Without a target account the summary starts empty, so an e-mail line then begins with a line
    // break.
    if (const CSmtpAccount* account = m_sheet.GetTargetAccount()) {
        summary = FormatText(LoadResourceString(IDS_SUMMARY_SMTP_SERVER).c_str(), account->GetLiteralName().c_str(),
                             account->GetServer().c_str());
    }
    if (m_sheet.WantsEmail()) {
        const smtp_rules::EmailInput& email = m_sheet.GetNewEmail();
        // The recipient text is built from the name and address the e-mail page stored in the
        // sheet.
        const std::wstring recipient = CSMTPAddress{email.name, email.address}.ToText();
        summary += L"\r\n" + FormatText(LoadResourceString(IDS_SUMMARY_EMAIL).c_str(), recipient.c_str());
    }
    SetItemText(IDC_SMTP_SUMMARY, summary);
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardCreateSmtpServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(smtp_rules::Step::Confirm);
}

int CWizardCreateSmtpServerPage::OnWizardNext()
{
    if (m_sheet.CreateItems())
        m_sheet.EndWizard(CWizardSheet::kFinished);
    // -1 keeps this page whether or not creation succeeded; only EndWizard closes the assistant.
    return -1;
}
