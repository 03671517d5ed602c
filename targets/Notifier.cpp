#include "targets/Notifier.h"

CNotifier::~CNotifier()
{
    Join();
}

void CNotifier::Join()
{
    if (m_worker.joinable())
        m_worker.join();
    // A completion that never reached the main thread still ends the count.
    if (m_running.exchange(false))
        --s_running;
}

bool CNotifier::Notify()
{
    if (m_running.load())
        return false;
    Join();
    m_running.store(true);
    ++s_running;
    try {
        // When the message cannot be posted, nobody calls OnComplete: the
        // count then ends at the next Notify or the destructor.
        m_worker = std::thread([this] {
            Send();
            if (m_postDone)
                m_postDone(this);
        });
    } catch (...) {
        m_running.store(false);
        --s_running;
        return false;
    }
    return true;
}

void CNotifier::OnComplete()
{
    Join();
}
