#pragma once
// An Internet request whose transfer runs on a kept thread of the system's
// pool while the calling worker waits for it, at most the time-out, and wakes at once when
// the request is cancelled or the program-wide cancel event is signalled.
// A transfer still running when the wait ends is given up: its handles are
// closed on a helper thread (under Wine closing waits for the transfer's
// call), and the transfer keeps only its own state alive until its call
// returns, so the worker returns at once and nothing of the request or its
// host is touched afterwards.
//
// Execute is called by one worker at a time.
//
// Cancel and Close may be called from any thread.

#include "util/UniqueHandle.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ddns/WebTransfer.h"
#include "util/CancelEvent.h"

class CQxWebRequest {
public:
    static constexpr DWORD kDefaultTimeout = 30000;

    CQxWebRequest() = default;
    virtual ~CQxWebRequest() = default;
    CQxWebRequest(const CQxWebRequest&) = delete;
    CQxWebRequest& operator=(const CQxWebRequest&) = delete;

    // Opens a session (the system's Internet settings, its proxy included,
    // when useSystemProxy is set; else a direct one) with the time-out as
    // its connect, send and receive time-out. Clears an earlier cancel.
    bool Open(const std::wstring& userAgent, DWORD timeoutMs, bool useSystemProxy);
    // The event that ends every transfer of the program (may be null).
    void SetProgramCancelEvent(HANDLE event) { m_programCancel = event; }

    // Lets the session go (a transfer given up keeps it until it ends).
    virtual void Close();
    // Marks the request cancelled and wakes the waiting worker, which then
    // gives the transfer up. Returns at once, whatever the transfer does.
    virtual void Cancel();

    DWORD GetLastError() const { return m_lastError.load(); }
    bool IsCancelled() const { return m_cancel.IsCancelled(); }
    DWORD GetTimeout() const { return m_timeout; }

protected:
    // Runs the transfer with these request flags and waits for it. The
    // outcome is GetLastError: 0, the transfer's error, 12002 on time-out
    // or 1223 when cancelled.
    bool Execute(const std::shared_ptr<CWebTransfer>& transfer, DWORD flags);
    // Called on the waiting worker's thread each time a transfer that
    // reports its progress moves on.
    virtual void OnTransferActivity() {}

private:
    // What a transfer's job reports: its error, then the signal. Shared with
    // the job, and kept from transfer to transfer until one is given up.
    struct Outcome {
        UniqueKernelHandle done;
        DWORD error = 0;
    };

    CWebTransfer::Session GetSession();

    CCancelEvent m_cancel;
    HANDLE m_programCancel = nullptr;
    std::mutex m_sessionLock;
    CWebTransfer::Session m_session;
    std::atomic<DWORD> m_lastError{0};
    std::shared_ptr<Outcome> m_outcome;
    DWORD m_timeout = kDefaultTimeout;
};
