/*
 * Turns a stored type number into a new, unloaded gateway of that kind bound to owner. kModem and
 * any unknown number give null, which the loading code keeps as an unloaded entry and saves back
 * unchanged.
 */
#include "detection/GatewayFactory.h"

#include "detection/AdapterConnectoid.h"
#include "detection/AdapterGateway.h"
#include "detection/HttpGateway.h"
#include "detection/SnmpGateway.h"
#include "detection/UPnPGateway.h"
#include "detection/WebGateway.h"

std::unique_ptr<CGateway> CreateGateway(int type, CAdapterConnectoid* owner)
{
    switch (type) {
    case CGateway::kAdapter:
        return std::make_unique<CAdapterGateway>(owner);
    case CGateway::kHttp:
        return std::make_unique<CHttpGateway>(owner);
    case CGateway::kSnmp:
        return std::make_unique<CSnmpGateway>(owner);
    case CGateway::kUPnP:
        return std::make_unique<CUPnPGateway>(owner);
    case CGateway::kWeb:
        return std::make_unique<CWebGateway>(owner);
    default:
        return nullptr;
    }
}
