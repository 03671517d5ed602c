/*
 * Chooses the SNMP client at run time: the system manager when it loads and accepts the options,
 * else the UDP client.
 */
#include "detection/SnmpSessionFactory.h"

#include <windows.h>

#include "detection/SnmpMgrSession.h"
#include "detection/SnmpUdpSession.h"

namespace {

// Wine exports the manager's functions, but calling them ends the process.
bool IsWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

std::unique_ptr<CSnmpSession> CreateSnmpSession(const CSnmpSession::Options& options)
{
    // Under Wine the manager is never tried at all.
    if (!IsWine()) {
        // Null here covers a nonstandard port, a version other than V1, or missing libraries.
        if (std::unique_ptr<CSnmpMgrSession> session = CSnmpMgrSession::Create(options))
            return session;
    }
    return std::make_unique<CSnmpUdpSession>(options);
}
