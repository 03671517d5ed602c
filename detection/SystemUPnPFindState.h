#pragma once
// Whether the calls of one search of the system's UPnP device finder may
// still reach the program. Every sink of the search (the finder's callback
// and the event callbacks of the services it found) asks before each call;
// ending the search waits for a call in progress on another thread, and
// after it no call gets through. A call from within a callback's own thread
// (an apartment that delivers on the caller's thread) may end it too.

#include <mutex>

class CSystemUPnPFindState {
public:
    template <typename Call>
    void RunIfActive(Call&& call)
    {
        std::lock_guard guard(m_lock);
        if (m_active)
            call();
    }
    void End()
    {
        std::lock_guard guard(m_lock);
        m_active = false;
    }

private:
    std::recursive_mutex m_lock;
    bool m_active = true;
};
