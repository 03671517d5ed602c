/*
 * Keeps two lists, running items in start order and waiting items in first-in, first-out order;
 * each add checks first, so an item appears at most once in each list.
 */
#include "config/UpdateQueue.h"

#include <algorithm>

bool CUpdateQueue::IsRunning(const CData* item) const
{
    return std::find(m_running.begin(), m_running.end(), item) != m_running.end();
}

bool CUpdateQueue::IsQueued(const CData* item) const
{
    return std::find(m_queued.begin(), m_queued.end(), item) != m_queued.end();
}

void CUpdateQueue::OnStarted(CData* item)
{
    if (!IsRunning(item))
        m_running.push_back(item);
}

bool CUpdateQueue::TakeFinished(CData* item)
{
    auto it = std::find(m_running.begin(), m_running.end(), item);
    if (it == m_running.end())
        return false;
    m_running.erase(it);
    return true;
}

void CUpdateQueue::Enqueue(CData* item)
{
    if (!IsQueued(item))
        m_queued.push_back(item);
}

CData* CUpdateQueue::PopNext()
{
    if (m_queued.empty())
        return nullptr;
    CData* item = m_queued.front();
    m_queued.pop_front();
    return item;
}

// Erases every match from both lists, since Enqueue does not check whether the item already runs.
void CUpdateQueue::Remove(const CData* item)
{
    std::erase(m_running, item);
    std::erase(m_queued, item);
}
