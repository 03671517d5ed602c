/*
 * Confirmation page shared by the LDAP and FTP assistants: the caller supplies the dialog
 * template, the sheet supplies the summary, and Next creates the items and ends the wizard,
 * staying here on failure.
 */
#include "ui/WizardCreateServerPage.h"

#include "ui/TargetWizardSheet.h"
#include "ui/UiResources.h"

CWizardCreateServerPage::CWizardCreateServerPage(CTargetWizardSheet& sheet, UINT templateId)
    : CWizardPage(templateId, IDS_WIZARD_CONFIRM_TITLE, IDS_WIZARD_CONFIRM_SUBTITLE), m_sheet(sheet)
{
}

void CWizardCreateServerPage::OnActivated()
{
    // The summary is rebuilt on every activation, so changes made after going Back show up.
    SetItemText(IDC_CREATE_SUMMARY, m_sheet.Summary());
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardCreateServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Confirm);
}

int CWizardCreateServerPage::OnWizardNext()
{
    if (m_sheet.CreateItems())
        m_sheet.EndWizard(CWizardSheet::kFinished);
    return -1;
}
