#include "core/QxTimer.h"

CQxTimer::CQxTimer(Kind kind, int period, CQxTimerOwner* owner)
    : m_kind(kind), m_period(period), m_owner(owner)
{
}

CQxTimer::~CQxTimer() = default;

void CQxTimer::Start()
{
    if (!m_active)
        m_count = 0;
    m_active = true;
}

void CQxTimer::Stop()
{
    m_count = 0;
    m_active = false;
}

bool CQxTimer::Advance()
{
    if (!m_active)
        return false;
    ++m_count;
    // "Reached or passed": a period lowered below the running count fires now.
    if (m_count < m_period)
        return false;
    m_count = 0;
    return true;
}
