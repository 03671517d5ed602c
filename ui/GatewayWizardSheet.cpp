/*
 * The sheet of the gateway assistant. The constructor used sets its mode: adding puts the type
 * page between welcome and done, while editing leaves it out. The pages read and write the choice,
 * the modem flag and the edited gateway through this sheet.
 */
#include "ui/GatewayWizardSheet.h"

#include "detection/Gateway.h"
#include "ui/UiResources.h"

CGatewayWizardSheet::CGatewayWizardSheet(CAdapterConnectoid& adapter)
    : CWizardSheet(IDS_GATEWAY_ASSISTANT), m_adapter(adapter), m_welcome(*this), m_type(*this), m_done(*this)
{
    AddPage(m_welcome);
    AddPage(m_type);
    AddPage(m_done);
}

CGatewayWizardSheet::CGatewayWizardSheet(CAdapterConnectoid& adapter, CGateway& edited)
    : CWizardSheet(IDS_GATEWAY_ASSISTANT),
      m_adapter(adapter),
      m_edited(&edited),
      m_welcome(*this),
      m_type(*this),
      m_done(*this)
{
    AddPage(m_welcome);
    AddPage(m_done);
}

CGatewayWizardSheet::~CGatewayWizardSheet() = default;

void CGatewayWizardSheet::SetChoice(std::unique_ptr<CGateway> gateway)
{
    m_choice = std::move(gateway);
    // A new choice always clears the modem flag.
    m_modem = false;
}

int CGatewayWizardSheet::RunGatewayWizard(CGateway& gateway)
{
    // This sheet is hidden while the gateway's assistant runs with this sheet's window as its
    // owner.
    Show(false);
    const int result = gateway.RunWizard(GetHwnd());
    // Shown again whatever came of it: a gateway without an assistant of
    // its own must not leave this one hidden.
    Show(true);
    return result;
}

void CGatewayWizardSheet::OnFinish()
{
    // A chosen gateway that fails Initialize is dropped, so TakeGateway then yields null.
    if (m_choice && !m_choice->Initialize())
        m_choice.reset();
}
