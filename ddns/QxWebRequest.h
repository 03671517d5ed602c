#pragma once
// An Internet request whose transfer runs on a thread of its own while the
// calling worker waits for it, at most the time-out, and wakes at once when
// the request is cancelled or the program-wide cancel event is signalled.
// A transfer that is still running when the wait ends is stopped by closing
// its handles and is joined before Execute returns, so it never outlives
// the request object.
//
// Cancel, CloseRequest and Close may be called from any thread.

#include "util/UniqueHandle.h"

#include <atomic>
#include <mutex>
#include <string>

#include "util/CancelEvent.h"

class CQxWebRequest {
public:
    static constexpr DWORD kDefaultTimeout = 30000;

    CQxWebRequest() = default;
    virtual ~CQxWebRequest();
    CQxWebRequest(const CQxWebRequest&) = delete;
    CQxWebRequest& operator=(const CQxWebRequest&) = delete;

    // Opens a session (the system's Internet settings, its proxy included,
    // when useSystemProxy is set; else a direct one) with the time-out as
    // its connect, send and receive time-out. Clears an earlier cancel.
    bool Open(const std::wstring& userAgent, DWORD timeoutMs, bool useSystemProxy);
    // The event that ends every transfer of the program (may be null).
    void SetProgramCancelEvent(HANDLE event) { m_programCancel = event; }
    // Runs the transfer (Run) with these request flags and waits for it.
    // The outcome is GetLastError: 0, the transfer's error, 12002 on
    // time-out or 1223 when cancelled.
    bool Execute(DWORD flags);

    virtual void CloseRequest();
    virtual void Close();
    // Marks the request cancelled and wakes the waiting worker, which then
    // closes the request's handles so that the transfer's call returns.
    // Returns at once, whatever the transfer is doing.
    virtual void Cancel();

    DWORD GetLastError() const { return m_lastError.load(); }
    bool IsCancelled() const { return m_cancel.IsCancelled(); }
    DWORD GetTimeout() const { return m_timeout; }

protected:
    // The transfer, on the transfer thread: 0 or an error code.
    virtual DWORD Run() = 0;

    DWORD GetFlags() const { return m_flags; }
    HINTERNET GetSession();
    // Keeps a handle the transfer opened (closed with the request).
    HINTERNET SetConnection(HINTERNET handle);
    HINTERNET SetRequest(HINTERNET handle);

private:
    static DWORD WINAPI TransferThread(void* self);

    CCancelEvent m_cancel;
    HANDLE m_programCancel = nullptr;
    std::mutex m_handleLock;
    UniqueInternet m_session;
    UniqueInternet m_connection;
    UniqueInternet m_request;
    std::atomic<DWORD> m_lastError{0};
    DWORD m_timeout = kDefaultTimeout;
    DWORD m_flags = 0;
};
