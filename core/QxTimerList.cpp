/*
 * Owns every timer in one array; each tick advances the active ones in order and hands each firing
 * to the engine or to the timer's owner. Deleting during a tick only empties a slot, and the
 * outermost tick compacts the array when it ends.
 */
#include "core/QxTimerList.h"

#include <algorithm>

#include "core/QxEngineTimerSink.h"
#include "core/QxTimerOwner.h"

namespace {

// Keeps the tick depth right when a delivery throws.
class TickScope {
public:
    // Counts nesting, since a delivery may pump messages and tick again; the destructor undoes it
    // even on an exception.
    explicit TickScope(int& depth) : m_depth(depth) { ++m_depth; }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;
    ~TickScope() { --m_depth; }

private:
    int& m_depth;
};

}  // namespace

CQxTimerList::CQxTimerList(CQxEngineTimerSink& engine) : m_engine(engine)
{
}

CQxTimerList::~CQxTimerList() = default;

CQxTimer* CQxTimerList::CreateTimer(CQxTimerOwner& owner, int period)
{
    return Append(std::make_unique<CQxTimer>(CQxTimer::kConnection, period, &owner));
}

CQxTimer* CQxTimerList::CreateEngineTimer(int period)
{
    return Append(std::make_unique<CQxTimer>(CQxTimer::kEngine, period, nullptr));
}

CQxTimer* CQxTimerList::Append(std::unique_ptr<CQxTimer> timer)
{
    m_timers.push_back(std::move(timer));
    return m_timers.back().get();
}

bool CQxTimerList::DeleteTimer(CQxTimer* timer)
{
    if (!timer)
        return false;
    auto found = std::find_if(m_timers.begin(), m_timers.end(),
                              [timer](const auto& slot) { return slot.get() == timer; });
    if (found == m_timers.end())
        return false;
    // Erasing here would shift later timers down and the running loop would skip one: deleting
    // index 2 moves index 3 to 2, which the loop has passed.
    if (m_tickDepth > 0)
        found->reset();
    else
        m_timers.erase(found);
    return true;
}

void CQxTimerList::StartTimer(CQxTimer* timer)
{
    timer->Start();
}

void CQxTimerList::StopTimer(CQxTimer* timer)
{
    timer->Stop();
}

void CQxTimerList::Tick()
{
    {
        TickScope scope(m_tickDepth);
        // Timers created by a delivery join from the next tick on.
        const size_t end = m_timers.size();
        for (size_t i = 0; i < end; ++i) {
            // Indexed, not iterated, since a delivery may append and reallocate; null slots of
            // deleted timers are skipped.
            CQxTimer* timer = m_timers[i].get();
            if (timer && timer->Advance())
                Deliver(timer);
        }
    }
    // A nested tick leaves the slots to the outer one, whose loop still walks them.
    if (m_tickDepth == 0)
        RemoveDeletedSlots();
}

void CQxTimerList::Deliver(CQxTimer* timer)
{
    if (timer->GetKind() == CQxTimer::kEngine)
        m_engine.OnEngineTimer(timer);
    else
        timer->GetOwner()->OnTimer(timer);
}

void CQxTimerList::RemoveDeletedSlots()
{
    std::erase_if(m_timers, [](const auto& slot) { return !slot; });
}
