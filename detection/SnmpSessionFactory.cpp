#include "detection/SnmpSessionFactory.h"

#include "detection/SnmpUdpSession.h"

std::unique_ptr<CSnmpSession> CreateSnmpSession(const CSnmpSession::Options& options)
{
    return std::make_unique<CSnmpUdpSession>(options);
}
