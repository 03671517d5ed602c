#include "ui/ConnectionSheets.h"

#include "app/Quorvex.h"
#include "detection/AdapterConnectoid.h"
#include "detection/Gateway.h"
#include "detection/UPnPGateway.h"
#include "ui/AdapterSheet.h"
#include "ui/UPnPGatewayWizardPage.h"
#include "ui/WizardSheet.h"
#include "util/Resources.h"

std::optional<bool> CConnectionSheets::EditConnection(CConnectoid& connection, HWND owner)
{
    auto* adapter = dynamic_cast<CAdapterConnectoid*>(&connection);
    if (!adapter)
        return std::nullopt;
    CAdapterSheet sheet(*adapter, m_engine.GetProgramDirectory() + L"mac.cfg");
    return sheet.Run(owner);
}

namespace {

// The title of every gateway assistant (the gateway list's assistant owns the text).
constexpr UINT kGatewayAssistantTitle = 498;

// The UPnP gateway's device: chosen from the devices found on the network.
int RunUPnPWizard(CUPnPGateway& gateway, HWND owner)
{
    CWizardSheet sheet(0);
    sheet.SetCaption(LoadResourceString(kGatewayAssistantTitle));
    CUPnPGatewayWizardPage page(gateway.GetUdn(), gateway.GetName(), gateway.GetAddressText(),
                                gateway.GetFinderFactory());
    sheet.AddPage(page);
    const int result = static_cast<int>(sheet.DoModal(owner));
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
    case CGateway::kUPnP:
        return RunUPnPWizard(static_cast<CUPnPGateway&>(gateway), owner);
    default:
        return std::nullopt;
    }
}
