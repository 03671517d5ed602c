#include "util/SCManager.h"

bool CSCManager::Open(DWORD access)
{
    m_handle.reset(::OpenSCManagerW(nullptr, nullptr, access));
    return static_cast<bool>(m_handle);
}
