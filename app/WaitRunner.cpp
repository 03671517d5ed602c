/*
 * Keeps the calling thread's messages flowing during a wait. Run moves the work to a worker and
 * pumps until a manual-reset event marks its end. WaitUntil pumps until a condition holds or a
 * limit passes. Both use PumpMessages.
 */
#include "app/WaitRunner.h"

#include <exception>
#include <thread>

#include "app/QxLogFile.h"
#include "util/UniqueHandle.h"

UINT CWaitRunner::Run(HWND /*owner*/, UINT textId, const std::function<UINT()>& work)
{
    QxLog().Write(CQxLogFile::Severity::Debug, L"Waiting (text %u)", textId);
    UniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Without an event the work runs right here, with no pumping.
    if (!done)
        return work();

    UINT result = 0;
    std::exception_ptr failure;
    // An exception is caught on the worker and rethrown to the caller after the join.
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
        SetEvent(done.get());
    });

    // The limit never runs out and the condition never holds, so only the event ends the pump.
    PumpMessages(done.get(), std::chrono::milliseconds::max(), [] { return false; });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

bool CWaitRunner::WaitUntil(HWND /*owner*/, UINT textId, std::chrono::milliseconds limit,
                            const std::function<bool()>& done)
{
    // Already done: nothing is logged or pumped.
    if (done())
        return true;
    QxLog().Write(CQxLogFile::Severity::Debug, L"Waiting (text %u)", textId);
    return PumpMessages(nullptr, limit, done);
}

bool CWaitRunner::PumpMessages(HANDLE event, std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    using Clock = std::chrono::steady_clock;
    constexpr DWORD kPollMilliseconds = 100;
    const Clock::time_point start = Clock::now();
    bool quit = false;
    int quitCode = 0;
    bool finished = true;
    const DWORD count = event ? 1 : 0;
    while (!done()) {
        if (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start) >= limit) {
            finished = false;
            break;
        }
        // Each round waits at most 100 ms, so done and the limit are checked at least ten times a
        // second.
        const DWORD woken = MsgWaitForMultipleObjects(count, &event, FALSE, kPollMilliseconds, QS_ALLINPUT);
        // Once signalled, queued messages stay for the caller's own loop.
        if (count && woken == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is held back so draining goes on, then reposted once the wait ends.
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            if (PreTranslateMessage(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (quit)
        PostQuitMessage(quitCode);
    return finished;
}
