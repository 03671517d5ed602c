#pragma once
// What the watched connections ask of the engine: the item updates of a
// pass, the actions bound to connection events (pages, commands, balloons,
// sounds, the address file), the end-of-pass steps and the shared options
// and timers. The update cycle implements it; tests plug in a fake.
// Main thread only, except WriteLog.

#include <functional>
#include <string>

class CConnectoid;
class CQxOptions;
class CQxTimerList;

class CConnectionEngine {
public:
    enum class LogLevel { Information, Warning, Debug };

    virtual ~CConnectionEngine() = default;

    virtual const CQxOptions& GetOptions() const = 0;
    virtual CQxTimerList& GetTimers() = 0;
    // Any thread.
    virtual void WriteLog(LogLevel level, const std::wstring& text) = 0;
    // Exports carry passwords in plain text as well (the "recover" switch).
    virtual bool IsRecover() const { return false; }

    // BeginUpdate of every listed data item for the connection; the number
    // of updates started.
    virtual int StartItemUpdates(CConnectoid& connection, bool force) = 0;
    // Cancels the updates whose connection in use is this one.
    virtual void CancelItems(CConnectoid& connection) = 0;
    // The connection went down: every item lets go of it.
    virtual void ReleaseItems(CConnectoid& connection) = 0;
    // The all-updates "cancel" flag of the Cancel command.
    virtual bool IsCancelled() const = 0;
    virtual void ClearCancelled() = 0;

    // The first connection comes up (before it counts as connected).
    virtual void OnFirstConnection(CConnectoid& connection) = 0;
    // A connection joined the connected ones: balloon, sound, refresh.
    virtual void OnConnectionAdded(CConnectoid& connection) = 0;
    // The address of a connected connection changed: balloon, wait for its
    // running updates, addresses, commands. The pass follows.
    virtual void OnAddressChanged(CConnectoid& connection) = 0;
    // A connection left the connected ones: sound, refresh.
    virtual void OnConnectionRemoved(CConnectoid& connection) = 0;
    // The connection that is still up gets the "connection detected"
    // balloon before its new pass.
    virtual void ShowConnectionBalloon(CConnectoid& connection) = 0;
    // No connection is up any more.
    virtual void OnLastDisconnection() = 0;

    // Updates were started: pending count, busy indication, log line.
    virtual void OnUpdatesStarted() = 0;
    virtual void ShowPending() = 0;
    // The global status text (string id).
    virtual void SetStatusText(unsigned textId) = 0;
    // The failure count rose from 0 (true) or fell to 0 (false).
    virtual void SetFailureIndication(bool failing) = 0;
    // The last pending update of all connections ended, or the last retry
    // timer stopped.
    virtual void OnPassComplete() = 0;
    // Clean-up after passes and disconnections.
    virtual void AfterPass() = 0;

    // Handles the queued window messages.
    virtual void ProcessMessages() = 0;
    // Keeps handling messages until done answers true, for a bounded time;
    // false, with a log line naming what was waited for, when it gave up.
    virtual bool WaitUntil(unsigned textId, const std::wstring& what, const std::function<bool()>& done) = 0;
};
