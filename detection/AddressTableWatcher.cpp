/*
 * Polls the address table on a low-priority thread. Start creates a manual-reset stop event and
 * the thread. Run keeps the previous sorted reading and signals the caller's event on each
 * difference. Stop, which the destructor and Start also call, sets the stop event and joins the
 * thread.
 */
#include "detection/AddressTableWatcher.h"

#include <algorithm>
#include <system_error>
#include <tuple>

bool CAddressTableWatcher::Row::operator<(const Row& other) const
{
    return std::tie(interfaceIndex, address, mask) < std::tie(other.interfaceIndex, other.address, other.mask);
}

CAddressTableWatcher::CAddressTableWatcher(Reader reader) : m_reader(std::move(reader)) {}

CAddressTableWatcher::~CAddressTableWatcher()
{
    Stop();
}

bool CAddressTableWatcher::IsNotificationBroken()
{
    // Wine accepts the request but never completes it.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::vector<CAddressTableWatcher::Row> CAddressTableWatcher::Read() const
{
    std::vector<Row> rows = m_reader();
    // Sorting makes the comparison independent of the reader's order, so the same rows returned in
    // another order count as no change.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CAddressTableWatcher::Start(HANDLE event)
{
    Stop();
    m_stop.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_stop)
        return false;
    try {
        m_thread = std::thread([this, event] { Run(event); });
    } catch (const std::system_error&) {
        m_stop.reset();
        return false;
    }
    return true;
}

void CAddressTableWatcher::Stop()
{
    if (m_thread.joinable()) {
        SetEvent(m_stop.get());
        m_thread.join();
    }
    m_stop.reset();
}

void CAddressTableWatcher::Run(HANDLE event)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    std::vector<Row> last = Read();
    // Any result other than a timeout ends the thread: the stop event was set, or the wait failed.
    while (WaitForSingleObject(m_stop.get(), kInterval) == WAIT_TIMEOUT) {
        std::vector<Row> now = Read();
        if (now != last) {
            last = std::move(now);
            SetEvent(event);
        }
    }
}
