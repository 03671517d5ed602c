#pragma once
// Runs a piece of work on a worker thread while the calling (user-interface)
// thread keeps handling its messages, so that results from other threads
// keep arriving. The wait dialog derives from it to show the text meanwhile.

#include <windows.h>

#include <chrono>
#include <functional>

class CWaitRunner {
public:
    CWaitRunner() = default;
    CWaitRunner(const CWaitRunner&) = delete;
    CWaitRunner& operator=(const CWaitRunner&) = delete;
    virtual ~CWaitRunner() = default;

    // Runs work on a new thread and answers its result once it has ended.
    // textId: what the user is told while waiting. A quit message that
    // arrives meanwhile is put back after the wait.
    virtual UINT Run(HWND owner, UINT textId, const std::function<UINT()>& work);
    // Keeps handling this thread's messages until done answers true (it is
    // asked after every message and at least ten times a second) or the
    // limit has passed. textId: what the user is told while waiting. False
    // when it gave up.
    virtual bool WaitUntil(HWND owner, UINT textId, std::chrono::milliseconds limit,
                           const std::function<bool()>& done);

protected:
    // Handles messages until the event is signalled, done answers true or
    // the limit has passed (false then); a quit message is kept and put
    // back afterwards.
    bool PumpMessages(HANDLE event, std::chrono::milliseconds limit, const std::function<bool()>& done);
    // A message before it is dispatched; true when it was handled (a
    // dialog's keyboard, for instance).
    virtual bool PreTranslateMessage(MSG& /*msg*/) { return false; }
};
