/*
 * Supplies the Getting Started connection requirement. The count comes from the engine's
 * connections, and the action opens their setup, after which the base page recounts them.
 */
#include "ui/WizardSetupConnectionPage.h"

#include "app/Quorvex.h"
#include "ui/UiResources.h"

CWizardSetupConnectionPage::CWizardSetupConnectionPage(CQuorvex& engine)
    : CWizardRequirementPage(IDD_SETUP_CONNECTION, IDS_SETUP_CONNECTION_TITLE, IDS_SETUP_CONNECTION_SUBTITLE,
                             IDC_SETUP_CONNECTION, IDC_CONNECTION_STATE,
                             {IDS_NO_CONNECTION_YET, IDS_CONNECTIONS_CONFIGURED}),
      m_engine(engine)
{
}

std::size_t CWizardSetupConnectionPage::CountConfigured() const
{
    return m_engine.GetConnections().GetCount();
}

void CWizardSetupConnectionPage::RunAction()
{
    m_engine.SetupConnections();
}
