/*
 * Supplies the Getting Started account requirement. The count is the number of rows in the
 * engine's status view, and the action runs the engine's Account Assistant.
 */
#include "ui/WizardSetupAccountPage.h"

#include "app/Quorvex.h"
#include "ui/UiResources.h"

CWizardSetupAccountPage::CWizardSetupAccountPage(CQuorvex& engine)
    : CWizardRequirementPage(IDD_SETUP_ACCOUNT, IDS_SETUP_ACCOUNT_TITLE, IDS_SETUP_ACCOUNT_SUBTITLE,
                             IDC_RUN_ACCOUNT_ASSISTANT, IDC_ACCOUNT_STATE, {IDS_NO_ITEM_YET, IDS_ITEMS_CONFIGURED}),
      m_engine(engine)
{
}

std::size_t CWizardSetupAccountPage::CountConfigured() const
{
    return m_engine.GetStatusView().GetItemCount();
}

void CWizardSetupAccountPage::RunAction()
{
    m_engine.RunAccountAssistant();
}
