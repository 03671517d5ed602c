/*
 * The final page of the gateway assistant: it offers Back and Finish, sends Back to the page that
 * fits the sheet's mode, and lets the sheet finish.
 */
#include "ui/GatewayDonePage.h"

#include "ui/GatewayWizardSheet.h"
#include "ui/UiResources.h"

CGatewayDonePage::CGatewayDonePage(CGatewayWizardSheet& sheet) : CWizardPage(IDD_GATEWAY_DONE), m_sheet(sheet) {}

void CGatewayDonePage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_FINISH);
}

int CGatewayDonePage::OnWizardBack()
{
    // An editing sheet has no type page, so Back goes to the welcome page.
    return m_sheet.GetEdited() ? IDD_GATEWAY_WELCOME : IDD_GATEWAY_TYPE;
}

bool CGatewayDonePage::OnWizardFinish()
{
    m_sheet.OnFinish();
    return true;
}
