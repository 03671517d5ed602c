#pragma once
// One service of the local computer.

#include "util/SCManager.h"

class CService {
public:
    // Opens the service by its (key) name. Answers false with the last error
    // set: ERROR_SERVICE_DOES_NOT_EXIST (1060) when there is no such service.
    bool Open(const CSCManager& manager, const wchar_t* name,
              DWORD access = SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG);

    bool QueryStatus(SERVICE_STATUS& status) const;

    // Polls the status until the service is in the state (SERVICE_RUNNING,
    // SERVICE_STOPPED...) or timeoutMs has passed. Answers false with
    // ERROR_TIMEOUT when the time ran out, or with the query's error.
    bool WaitForState(DWORD state, DWORD timeoutMs) const;

    // The start type (SERVICE_AUTO_START, SERVICE_DEMAND_START, SERVICE_DISABLED...).
    bool QueryConfig(DWORD& startType) const;

    SC_HANDLE GetHandle() const noexcept { return m_handle.get(); }

private:
    UniqueServiceHandle m_handle;
};
