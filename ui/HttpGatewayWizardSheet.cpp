/*
 * Runs the gateway assistant over a copy of the gateway's settings, taken again at each Run. Both
 * pages share that copy and the chosen model through the sheet, and the gateway gets the copy back
 * only on kFinished.
 */
#include "ui/HttpGatewayWizardSheet.h"

#include "ui/UiResources.h"

CHttpGatewayWizardSheet::CHttpGatewayWizardSheet(CHttpGateway& gateway, std::filesystem::path routers)
    : CWizardSheet(IDS_GATEWAY_ASSISTANT),
      m_gateway(gateway),
      m_routersFile(std::move(routers)),
      m_routerPage(*this),
      m_authPage(*this)
{
    AddPage(m_routerPage);
    AddPage(m_authPage);
}

INT_PTR CHttpGatewayWizardSheet::Run(HWND owner)
{
    m_settings = m_gateway.GetSettings();
    // Clears the previous run's model so it cannot reach this run's authentication page.
    m_model.reset();
    const INT_PTR result = DoModal(owner);
    if (result == kFinished)
        m_gateway.SetSettings(m_settings);
    return result;
}

void CHttpGatewayWizardSheet::SetModel(const CRouterList::Router* model)
{
    if (model)
        m_model = *model;
    else
        m_model.reset();
}

void CHttpGatewayWizardSheet::FinishNow()
{
    EndWizard(kFinished);
}
