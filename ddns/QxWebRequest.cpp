#include "ddns/QxWebRequest.h"

namespace {

constexpr DWORD kCancelled = ERROR_CANCELLED;       // 1223
constexpr DWORD kTimedOut = ERROR_INTERNET_TIMEOUT;  // 12002

}  // namespace

CQxWebRequest::~CQxWebRequest()
{
    Close();
}

HINTERNET CQxWebRequest::GetSession()
{
    std::lock_guard lock(m_handleLock);
    return m_session.get();
}

HINTERNET CQxWebRequest::SetConnection(HINTERNET handle)
{
    std::lock_guard lock(m_handleLock);
    m_connection.reset(handle);
    return handle;
}

HINTERNET CQxWebRequest::SetRequest(HINTERNET handle)
{
    std::lock_guard lock(m_handleLock);
    m_request.reset(handle);
    return handle;
}

void CQxWebRequest::CloseRequest()
{
    std::lock_guard lock(m_handleLock);
    m_request.reset();
    m_connection.reset();
}

void CQxWebRequest::Close()
{
    CloseRequest();
    std::lock_guard lock(m_handleLock);
    m_session.reset();
}

void CQxWebRequest::Cancel()
{
    // Only wakes the waiting worker, which closes the handles itself: under
    // Wine, closing a request handle blocks until the transfer that uses it
    // ends, and the caller here is the user-interface thread.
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
        std::lock_guard lock(m_handleLock);
        m_session.reset(session);
    }
    m_lastError = 0;
    return true;
}

DWORD WINAPI CQxWebRequest::TransferThread(void* self)
{
    return static_cast<CQxWebRequest*>(self)->Run();
}

bool CQxWebRequest::Execute(DWORD flags)
{
    CloseRequest();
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
    if (!GetSession() || m_cancel.IsCancelled()) {
        m_lastError = kCancelled;
        return false;
    }
    m_flags = flags;
    UniqueKernelHandle thread(CreateThread(nullptr, 0, TransferThread, this, CREATE_SUSPENDED, nullptr));
    if (!thread) {
        m_lastError = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    ResumeThread(thread.get());

    HANDLE waits[3] = {thread.get(), m_cancel.Handle(), m_programCancel};
    const DWORD count = m_programCancel ? 3 : 2;
    const DWORD wait = WaitForMultipleObjects(count, waits, FALSE, m_timeout);
    bool finished = false;
    if (wait == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeThread(thread.get(), &code);
        m_lastError = code;
        finished = true;
    } else if (wait == WAIT_TIMEOUT) {
        m_lastError = kTimedOut;
    } else if (wait == WAIT_FAILED) {
        m_lastError = ::GetLastError();
    } else {
        m_lastError = kCancelled;
    }
    if (!finished) {
        // Closing the handles makes the transfer's pending call fail; it
        // must be over before anyone may destroy this object.
        const DWORD error = m_lastError;
        Close();
        WaitForSingleObject(thread.get(), INFINITE);
        m_lastError = error;
    }
    if (m_lastError == 0)
        return true;
    Close();
    return false;
}
