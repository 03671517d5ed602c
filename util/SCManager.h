#pragma once
// The service control manager of the local computer.

#include "util/UniqueHandle.h"

class CSCManager {
public:
    // Connects to the local service control manager. Answers false with the
    // last error set when that fails.
    bool Open(DWORD access = SC_MANAGER_CONNECT);

    SC_HANDLE GetHandle() const noexcept { return m_handle.get(); }

private:
    UniqueServiceHandle m_handle;
};
