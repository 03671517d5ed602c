/*
 * Chooses the sheet or assistant that edits a watched connection or one of its detection gateways.
 * EditConnection goes by the connection's dynamic class: a dial-up connection gets the dial-up
 * sheet, an adapter the adapter sheet with the program directory's mac.cfg and the engine's wait
 * runner, and any other kind gets nullopt. RunGatewayWizard switches on the gateway's type to the
 * HTTP, SNMP or UPnP assistant and returns nullopt for a type with no assistant, so callers can
 * tell "no assistant" from a cancelled one.
 */
#include "ui/ConnectionSheets.h"

#include "app/Quorvex.h"
#include "detection/AdapterConnectoid.h"
#include "detection/DialupConnectoid.h"
#include "detection/Gateway.h"
#include "detection/HttpGateway.h"
#include "detection/SnmpGateway.h"
#include "detection/UPnPGateway.h"
#include "ui/AdapterSheet.h"
#include "ui/DialupSheet.h"
#include "ui/HttpGatewayWizardSheet.h"
#include "ui/SnmpGatewaySheet.h"
#include "ui/UPnPGatewayWizardPage.h"
#include "ui/UiResources.h"
#include "ui/WizardSheet.h"
#include "util/Resources.h"

std::optional<bool> CConnectionSheets::EditConnection(CConnectoid& connection, HWND owner)
{
    // The dial-up case is tried before the adapter case; a class matching neither ends in nullopt.
    if (auto* dialup = dynamic_cast<CDialupConnectoid*>(&connection)) {
        CDialupSheet sheet(*dialup);
        return sheet.Run(owner);
    }
    auto* adapter = dynamic_cast<CAdapterConnectoid*>(&connection);
    if (!adapter)
        return std::nullopt;
    CAdapterSheet sheet(*adapter, m_engine.GetProgramDirectory() + L"mac.cfg", &m_engine.GetWaitRunner());
    return sheet.Run(owner);
}

namespace {

// The UPnP gateway's device: chosen from the devices found on the network.
int RunUPnPWizard(CUPnPGateway& gateway, HWND owner)
{
    // A wizard with the single device page, titled with the gateway assistant string.
    CWizardSheet sheet(0);
    sheet.SetCaption(LoadResourceString(IDS_GATEWAY_ASSISTANT));
    CUPnPGatewayWizardPage page(gateway.GetUdn(), gateway.GetName(), gateway.GetAddressText(),
                                gateway.GetFinderFactory());
    sheet.AddPage(page);
    const int result = static_cast<int>(sheet.DoModal(owner));
    // The gateway takes the chosen device, its name and presentation host only when the wizard is
    // finished; any other result leaves it unchanged, and is still returned.
    if (result == CWizardSheet::kFinished) {
        gateway.SetUdn(page.GetUdn());
        gateway.SetDevice(page.GetName());
        gateway.SetPresentationHost(page.GetHost());
    }
    return result;
}

}  // namespace

std::optional<int> CConnectionSheets::RunGatewayWizard(CGateway& gateway, HWND owner)
{
    switch (gateway.GetType()) {
    // Each kind of gateway with an assistant of its own has its case here.
    case CGateway::kHttp: {
        // The static casts rely on GetType naming the gateway's real class.
        CHttpGatewayWizardSheet sheet(static_cast<CHttpGateway&>(gateway),
                                      m_engine.GetProgramDirectory() + L"routers.cfg");
        return static_cast<int>(sheet.Run(owner));
    }
    case CGateway::kSnmp:
        return CSnmpGatewaySheet::Run(static_cast<CSnmpGateway&>(gateway), owner);
    case CGateway::kUPnP:
        return RunUPnPWizard(static_cast<CUPnPGateway&>(gateway), owner);
    default:
        return std::nullopt;
    }
}
