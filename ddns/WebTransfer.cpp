/*
 * Keeps a transfer's handles under a lock that it shares with GiveUp. A handle opened after the
 * transfer was given up is therefore closed at once instead of being stored. The file also manages
 * the optional automatic-reset activity event.
 */
#include "ddns/WebTransfer.h"

void CWebTransfer::Prepare(Session session, DWORD flags, DWORD timeoutMs)
{
    m_session = std::move(session);
    m_flags = flags;
    m_timeout = timeoutMs;
}

HINTERNET CWebTransfer::Keep(UniqueInternet& slot, HINTERNET handle)
{
    // The handle is owned before the lock is taken, so it is closed on every early return.
    UniqueInternet owned(handle);
    std::lock_guard lock(m_handleLock);
    if (m_abandoned.load() || !owned)
        return nullptr;  // owned closes it
    slot = std::move(owned);
    return handle;
}

HINTERNET CWebTransfer::SetConnection(HINTERNET handle)
{
    return Keep(m_handles.connection, handle);
}

HINTERNET CWebTransfer::SetRequest(HINTERNET handle)
{
    return Keep(m_handles.request, handle);
}

CWebTransfer::Handles CWebTransfer::GiveUp()
{
    std::lock_guard lock(m_handleLock);
    m_abandoned = true;
    return std::move(m_handles);
}

void CWebTransfer::CloseHandles()
{
    // The handles are moved out under the lock and close only when closing leaves scope, which
    // happens after the lock is released.
    Handles closing;
    {
        std::lock_guard lock(m_handleLock);
        closing = std::move(m_handles);
    }
}

bool CWebTransfer::EnableActivity()
{
    if (!m_activity)
        m_activity.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    return static_cast<bool>(m_activity);
}

void CWebTransfer::SignalActivity()
{
    if (m_activity)
        SetEvent(m_activity.get());
}
