#pragma once
// The engine's array of all timers. Tick is the handler of the main window's
// one-second timer: it counts every active timer in array order and delivers
// the firings. A delivery may create and delete timers (even the one firing)
// and may pump messages that tick again; Tick stays valid through all of it.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/QxTimer.h"

class CQxEngineTimerSink;
class CQxTimerOwner;

class CQxTimerList {
public:
    explicit CQxTimerList(CQxEngineTimerSink& engine);
    CQxTimerList(const CQxTimerList&) = delete;
    CQxTimerList& operator=(const CQxTimerList&) = delete;
    ~CQxTimerList();

    // New inactive timers, appended to the array; the array owns them.
    CQxTimer* CreateTimer(CQxTimerOwner& owner, int period);
    CQxTimer* CreateEngineTimer(int period);

    // Removes the timer from the array and deletes it; false when it is not
    // in the array.
    bool DeleteTimer(CQxTimer* timer);

    void StartTimer(CQxTimer* timer);
    void StopTimer(CQxTimer* timer);

    void Tick();

private:
    CQxTimer* Append(std::unique_ptr<CQxTimer> timer);
    void Deliver(CQxTimer* timer);
    void RemoveDeletedSlots();

    CQxEngineTimerSink& m_engine;
    // A timer deleted while a tick runs leaves an empty slot, so that the
    // positions the tick walks stay valid; the slots go when it ends.
    std::vector<std::unique_ptr<CQxTimer>> m_timers;
    int m_tickDepth = 0;
};
