#include "detection/GatewayFactory.h"

#include "detection/AdapterConnectoid.h"
#include "detection/AdapterGateway.h"
#include "detection/UPnPGateway.h"

std::unique_ptr<CGateway> CreateGateway(int type, CAdapterConnectoid* owner)
{
    switch (type) {
    case CGateway::kAdapter:
        return std::make_unique<CAdapterGateway>(owner);
    case CGateway::kUPnP:
        return std::make_unique<CUPnPGateway>(owner);
    // Router pages, SNMP, UPnP and the web detection plug in here.
    default:
        return nullptr;
    }
}
