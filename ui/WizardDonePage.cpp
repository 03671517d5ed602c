/*
 * Completion page of the Account Assistant. The "another account" box decides the buttons through
 * DonePageButtons. Next refreshes the server type page and returns to it, and Back returns to the
 * same page.
 */
#include "ui/WizardDonePage.h"

#include "ui/AssistantRules.h"
#include "ui/UiResources.h"
#include "ui/WizardServerTypePage.h"

CWizardDonePage::CWizardDonePage(CWizardServerTypePage& serverType)
    : CWizardPage(IDD_WIZARD_DONE), m_serverType(serverType)
{
}

void CWizardDonePage::OnActivated()
{
    // Each completion starts with the choice to finish.
    CheckDlgButton(GetHwnd(), IDC_ANOTHER_ACCOUNT, BST_UNCHECKED);
    UpdateButtons();
}

bool CWizardDonePage::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_ANOTHER_ACCOUNT && code == BN_CLICKED) {
        UpdateButtons();
        return true;
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CWizardDonePage::UpdateButtons() const
{
    // Called on activation and on each click, so the buttons always follow the box.
    SetButtons(DonePageButtons(IsDlgButtonChecked(GetHwnd(), IDC_ANOTHER_ACCOUNT) == BST_CHECKED));
}

int CWizardDonePage::OnWizardBack()
{
    return IDD_WIZARD_SERVER_TYPE;
}

int CWizardDonePage::OnWizardNext()
{
    // The server type page is refreshed before it is shown again for another account.
    m_serverType.Refresh();
    return IDD_WIZARD_SERVER_TYPE;
}
