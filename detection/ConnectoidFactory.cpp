/*
 * Maps a persisted connection type code to a new, empty object of the matching kind, owned by the
 * caller. The switch compares the whole code, so 258, whose family byte is 2, gets null like any
 * other unlisted code.
 */
#include "detection/ConnectoidFactory.h"

#include "detection/AdapterConnectoid.h"
#include "detection/AolConnectoid.h"
#include "detection/DialupConnectoid.h"
#include "detection/MsnConnectoid.h"
#include "detection/RRasConnectoid.h"

std::unique_ptr<CConnectoid> CreateConnectoid(int type)
{
    switch (type) {
    case CConnectoid::kAdapter:
        return std::make_unique<CAdapterConnectoid>();
    case CConnectoid::kDialup:
        return std::make_unique<CDialupConnectoid>();
    case CConnectoid::kDemandDial:
        return std::make_unique<CRRasConnectoid>();
    case CConnectoid::kAol:
        return std::make_unique<CAOLConnectoid>();
    case CConnectoid::kMsn:
        return std::make_unique<CMSNConnectoid>();
    default:
        return nullptr;
    }
}
