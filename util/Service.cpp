#include "util/Service.h"

#include <algorithm>
#include <vector>

namespace {

// Long enough not to load the service manager, short enough that a caller
// sees a service come up promptly.
constexpr DWORD kPollInterval = 250;  // ms

}  // namespace

bool CService::Open(const CSCManager& manager, const wchar_t* name, DWORD access)
{
    m_handle.reset(::OpenServiceW(manager.GetHandle(), name, access));
    return static_cast<bool>(m_handle);
}

bool CService::QueryStatus(SERVICE_STATUS& status) const
{
    return ::QueryServiceStatus(m_handle.get(), &status) != FALSE;
}

bool CService::WaitForState(DWORD state, DWORD timeoutMs) const
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        SERVICE_STATUS status{};
        if (!QueryStatus(status))
            return false;
        if (status.dwCurrentState == state)
            return true;
        const ULONGLONG elapsed = ::GetTickCount64() - start;
        if (elapsed >= timeoutMs) {
            ::SetLastError(ERROR_TIMEOUT);
            return false;
        }
        ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kPollInterval, timeoutMs - elapsed)));
    }
}

bool CService::QueryConfig(DWORD& startType) const
{
    DWORD needed = 0;
    if (!::QueryServiceConfigW(m_handle.get(), nullptr, 0, &needed) &&
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    std::vector<BYTE> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!::QueryServiceConfigW(m_handle.get(), config, needed, &needed))
        return false;
    startType = config->dwStartType;
    return true;
}
