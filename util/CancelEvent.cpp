/*
 * Pairs an unnamed auto-reset event with an atomic flag; construction throws when the event cannot
 * be created.
 */
#include "util/CancelEvent.h"

#include <system_error>

CCancelEvent::CCancelEvent() : m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (!m_event)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Unable to create the cancel event");
}

void CCancelEvent::Set()
{
    m_cancelled.store(true);
    SetEvent(m_event.get());
}

void CCancelEvent::Reset()
{
    // ResetEvent also drops a signal no wait has consumed yet.
    m_cancelled.store(false);
    ResetEvent(m_event.get());
}
