#include "ddns/QxWebRequest.h"

#include <functional>
#include <memory>
#include <new>

#include "util/PoolThread.h"

namespace {

constexpr DWORD kCancelled = ERROR_CANCELLED;       // 1223
constexpr DWORD kTimedOut = ERROR_INTERNET_TIMEOUT;  // 12002

// Gives a transfer up and closes its handles without making the caller
// wait for that.
void Abandon(CWebTransfer& transfer)
{
    try {
        // The job holds the only share of the handles, which close when it
        // is done with; a job that cannot run closes them here.
        std::function<void()> close = [handles = std::make_shared<CWebTransfer::Handles>(transfer.GiveUp())] {};
        RunOnPoolThread(std::move(close));
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

CWebTransfer::Session CQxWebRequest::GetSession()
{
    std::lock_guard lock(m_sessionLock);
    return m_session;
}

void CQxWebRequest::Close()
{
    std::lock_guard lock(m_sessionLock);
    m_session.reset();
}

void CQxWebRequest::Cancel()
{
    // Only wakes the waiting worker, which gives the transfer up itself.
    m_cancel.Set();
}

bool CQxWebRequest::Open(const std::wstring& userAgent, DWORD timeoutMs, bool useSystemProxy)
{
    Close();
    m_cancel.Reset();
    HINTERNET session = InternetOpenW(userAgent.c_str(),
                                      useSystemProxy ? INTERNET_OPEN_TYPE_PRECONFIG : INTERNET_OPEN_TYPE_DIRECT,
                                      nullptr, nullptr, 0);
    if (!session) {
        m_lastError = ::GetLastError();
        return false;
    }
    m_timeout = timeoutMs;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(session, option, &timeoutMs, sizeof timeoutMs);
    {
        std::lock_guard lock(m_sessionLock);
        m_session.reset(session, handle_traits::Internet::Close);
    }
    m_lastError = 0;
    return true;
}

bool CQxWebRequest::Execute(const std::shared_ptr<CWebTransfer>& transfer, DWORD flags)
{
    if (!m_cancel.Handle()) {
        m_lastError = ERROR_INTERNET_INTERNAL_ERROR;  // 12001
        return false;
    }
    // A user who chose to work offline would make every request fail.
    DWORD state = 0;
    DWORD size = sizeof state;
    if (InternetQueryOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &state, &size) &&
        (state & INTERNET_STATE_DISCONNECTED_BY_USER)) {
        INTERNET_CONNECTED_INFO info{INTERNET_STATE_CONNECTED, 0};
        InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
    }
    CWebTransfer::Session session = GetSession();
    if (!session || m_cancel.IsCancelled()) {
        m_lastError = kCancelled;
        return false;
    }
    transfer->Prepare(std::move(session), flags, m_timeout);
    if (!m_outcome) {
        m_outcome = std::make_shared<Outcome>();
        // Automatic reset: the wait below takes the signal.
        m_outcome->done.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    }
    const std::shared_ptr<Outcome> outcome = m_outcome;
    bool started = false;
    try {
        started = outcome->done && RunOnPoolThread([transfer, outcome] {
            outcome->error = transfer->Run();
            SetEvent(outcome->done.get());
        });
    } catch (const std::bad_alloc&) {
    }
    if (!started) {
        m_lastError = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }

    // The activity comes last: a finished or cancelled transfer wins over
    // one more piece.
    HANDLE waits[4] = {outcome->done.get(), m_cancel.Handle()};
    DWORD count = 2;
    if (m_programCancel)
        waits[count++] = m_programCancel;
    const bool reports = transfer->GetActivity() != nullptr;
    const DWORD activity = WAIT_OBJECT_0 + count;
    if (reports)
        waits[count++] = transfer->GetActivity();
    DWORD wait = WaitForMultipleObjects(count, waits, FALSE, m_timeout);
    while (reports && wait == activity) {
        OnTransferActivity();
        wait = WaitForMultipleObjects(count, waits, FALSE, m_timeout);
    }
    if (wait == WAIT_OBJECT_0) {
        m_lastError = outcome->error;
    } else {
        m_lastError = wait == WAIT_TIMEOUT ? kTimedOut : wait == WAIT_FAILED ? ::GetLastError() : kCancelled;
        Abandon(*transfer);
        // The transfer given up signals its outcome when its call returns:
        // the next transfer has an outcome of its own.
        m_outcome.reset();
    }
    return m_lastError == 0;
}
