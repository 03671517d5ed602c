/*
 * Offers only Next and relabels Cancel with the close string each time the page becomes active.
 */
#include "ui/WizardWelcomePage.h"

#include "ui/UiResources.h"
#include "ui/WizardSheet.h"

CWizardWelcomePage::CWizardWelcomePage(UINT templateId) : CWizardPage(templateId)
{
}

void CWizardWelcomePage::OnActivated()
{
    SetButtons(PSWIZB_NEXT);
    GetWizard()->SetCancelText(IDS_CLOSE);
}
