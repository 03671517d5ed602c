/*
 * The completion page; once active, it enables Back and Finish.
 */
#include "ui/WizardReadyPage.h"

#include "ui/UiResources.h"

CWizardReadyPage::CWizardReadyPage() : CWizardPage(IDD_READY)
{
}

void CWizardReadyPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_FINISH);
}
