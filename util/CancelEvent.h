#pragma once
// The cancel signal of a blocking network operation: a worker waits on the
// event together with its I/O, and the main thread sets it to cancel.

#include <windows.h>

#include <atomic>

#include "util/UniqueHandle.h"

class CCancelEvent {
public:
    // Throws std::system_error when the system has no event left to give.
    CCancelEvent();
    CCancelEvent(const CCancelEvent&) = delete;
    CCancelEvent& operator=(const CCancelEvent&) = delete;

    // Marks the operation cancelled, then wakes the waiter, which therefore
    // always sees IsCancelled() once it is woken.
    void Set();
    void Reset();
    bool IsCancelled() const { return m_cancelled.load(); }

    // Automatic reset: one wait returns per Set.
    HANDLE Handle() const { return m_event.get(); }

private:
    UniqueKernelHandle m_event;
    std::atomic<bool> m_cancelled{false};
};
