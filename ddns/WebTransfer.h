#pragma once
// One Internet transfer, run on a thread of its own by CQxWebRequest. The
// transfer and its thread share ownership of it, and it holds everything
// the transfer uses (the session included), so that a transfer given up on
// cancel or time-out may go on until its own call returns without touching
// the request or the host that started it.

#include "util/UniqueHandle.h"

#include <atomic>
#include <memory>
#include <mutex>

class CWebTransfer {
public:
    // A session handle that closes when its last owner lets it go.
    using Session = std::shared_ptr<void>;

    CWebTransfer() = default;
    virtual ~CWebTransfer() = default;
    CWebTransfer(const CWebTransfer&) = delete;
    CWebTransfer& operator=(const CWebTransfer&) = delete;

    void Prepare(Session session, DWORD flags, DWORD timeoutMs);
    // The transfer, on its thread: 0 or an error code.
    virtual DWORD Run() = 0;

    // The handles of a transfer, the request closed first.
    struct Handles {
        UniqueInternet connection;
        UniqueInternet request;
    };
    // Marks the transfer given up and hands its handles over. Closing them
    // makes a waiting call return on Windows; under Wine closing waits for
    // the call to end, so callers that must not wait close them elsewhere.
    // A transfer given up goes no further once its call returns, and its
    // results are not to be read.
    Handles GiveUp();
    bool IsAbandoned() const { return m_abandoned.load(); }

    // Signalled (automatic reset) each time a transfer that reports its
    // progress moves on; null for the others. The wait for such a transfer
    // starts its time-out again at every signal, so a long transfer that
    // keeps moving is not given up.
    HANDLE GetActivity() const { return m_activity.get(); }

protected:
    HINTERNET GetSession() const { return m_session.get(); }
    DWORD GetFlags() const { return m_flags; }
    DWORD GetTimeout() const { return m_timeout; }
    // Keeps a handle the transfer opened; null (and the handle closed)
    // once the transfer is given up.
    HINTERNET SetConnection(HINTERNET handle);
    HINTERNET SetRequest(HINTERNET handle);
    // Closes the handles kept so far (before the transfer opens others).
    void CloseHandles();
    // Makes the transfer report its progress (before it runs).
    bool EnableActivity();
    void SignalActivity();

private:
    HINTERNET Keep(UniqueInternet& slot, HINTERNET handle);

    Session m_session;
    DWORD m_flags = 0;
    DWORD m_timeout = 0;
    std::atomic<bool> m_abandoned{false};
    std::mutex m_handleLock;
    Handles m_handles;
    UniqueKernelHandle m_activity;
};
