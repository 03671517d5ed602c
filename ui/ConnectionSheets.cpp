#include "ui/ConnectionSheets.h"

#include "app/Quorvex.h"
#include "detection/AdapterConnectoid.h"
#include "detection/Gateway.h"
#include "detection/HttpGateway.h"
#include "detection/SnmpGateway.h"
#include "ui/AdapterSheet.h"
#include "ui/HttpGatewayWizardSheet.h"
#include "ui/SnmpGatewaySheet.h"

std::optional<bool> CConnectionSheets::EditConnection(CConnectoid& connection, HWND owner)
{
    auto* adapter = dynamic_cast<CAdapterConnectoid*>(&connection);
    if (!adapter)
        return std::nullopt;
    CAdapterSheet sheet(*adapter, m_engine.GetProgramDirectory() + L"mac.cfg", &m_engine.GetWaitRunner());
    return sheet.Run(owner);
}

std::optional<int> CConnectionSheets::RunGatewayWizard(CGateway& gateway, HWND owner)
{
    switch (gateway.GetType()) {
    // Each kind of gateway with an assistant of its own has its case here.
    case CGateway::kHttp: {
        CHttpGatewayWizardSheet sheet(static_cast<CHttpGateway&>(gateway),
                                      m_engine.GetProgramDirectory() + L"routers.cfg");
        return static_cast<int>(sheet.Run(owner));
    }
    case CGateway::kSnmp:
        return CSnmpGatewaySheet::Run(static_cast<CSnmpGateway&>(gateway), owner);
    default:
        return std::nullopt;
    }
}
