/*
 * Confirmation page of the DDNS assistant. Next has the sheet's pending item created from the
 * account page's login and password, adding the host values in every mode except NewAccount, and
 * then ends the wizard. Back asks ddns_rules which page to return to for the current mode.
 */
#include "ui/WizardCreateDdnsAccountPage.h"

#include "ui/DdnsWizardSheet.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CWizardCreateDdnsAccountPage::CWizardCreateDdnsAccountPage(CDdnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_CREATE_DDNS, IDS_WIZARD_CONFIRM_TITLE, IDS_WIZARD_CONFIRM_SUBTITLE), m_sheet(sheet)
{
}

void CWizardCreateDdnsAccountPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardCreateDdnsAccountPage::OnWizardBack()
{
    return static_cast<int>(ddns_rules::ConfirmationBack(m_sheet.GetMode()));
}

int CWizardCreateDdnsAccountPage::OnWizardNext()
{
    const bool withHost = m_sheet.GetMode() != ddns_rules::Mode::NewAccount;
    const CWizardDdnsAccountPage& account = m_sheet.AccountPage();
    if (!m_sheet.GetPending().Create(account.GetLogin(), account.GetPassword(),
                                     withHost ? &m_sheet.HostValues() : nullptr)) {
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        // Both paths return -1, so the sheet never moves on by itself. On failure the page stays
        // after the error box; on success EndWizard closes the assistant.
        return -1;
    }
    m_sheet.EndWizard(CWizardSheet::kFinished);
    return -1;
}
