#include "detection/GatewayFactory.h"

#include "detection/AdapterGateway.h"
#include "detection/SnmpGateway.h"

std::unique_ptr<CGateway> CreateGateway(int type, CAdapterConnectoid* owner)
{
    switch (type) {
    case CGateway::kAdapter:
        return std::make_unique<CAdapterGateway>(owner);
    case CGateway::kSnmp:
        return std::make_unique<CSnmpGateway>(owner);
    // Router pages, SNMP, UPnP and the web detection plug in here.
    default:
        return nullptr;
    }
}
