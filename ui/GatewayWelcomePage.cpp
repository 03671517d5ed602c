/*
 * The welcome page of the gateway assistant. When the sheet edits a gateway, Next runs that
 * gateway's own assistant and moves to the done page once it finishes.
 */
#include "ui/GatewayWelcomePage.h"

#include "ui/GatewayWizardSheet.h"
#include "ui/UiResources.h"

CGatewayWelcomePage::CGatewayWelcomePage(CGatewayWizardSheet& sheet) : CWizardPage(IDD_GATEWAY_WELCOME), m_sheet(sheet)
{
}

void CGatewayWelcomePage::OnActivated()
{
    SetButtons(PSWIZB_NEXT);
}

int CGatewayWelcomePage::OnWizardNext()
{
    CGateway* edited = m_sheet.GetEdited();
    // When adding, returning 0 takes the default Next.
    if (!edited)
        return 0;
    switch (m_sheet.RunGatewayWizard(*edited)) {
    case CWizardSheet::kFinished:
        return IDD_GATEWAY_DONE;
    case CWizardSheet::kCancelled:
        m_sheet.EndWizard(CWizardSheet::kCancelled);
        return -1;
    default:
        return -1;
    }
}
