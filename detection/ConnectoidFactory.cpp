#include "detection/ConnectoidFactory.h"

#include "detection/AdapterConnectoid.h"

std::unique_ptr<CConnectoid> CreateConnectoid(int type)
{
    switch (type) {
    case CConnectoid::kAdapter:
        return std::make_unique<CAdapterConnectoid>();
    // Dial-up entries, demand-dial interfaces and the proprietary dialers
    // plug in here with their kinds.
    default:
        return nullptr;
    }
}
