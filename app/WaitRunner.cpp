#include "app/WaitRunner.h"

#include <exception>
#include <thread>

#include "app/QxLogFile.h"
#include "util/UniqueHandle.h"

UINT CWaitRunner::Run(HWND /*owner*/, UINT textId, const std::function<UINT()>& work)
{
    QxLog().Write(CQxLogFile::Severity::Debug, L"Waiting (text %u)", textId);
    UniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done)
        return work();

    UINT result = 0;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
        SetEvent(done.get());
    });

    bool quit = false;
    int quitCode = 0;
    const HANDLE handles[] = {done.get()};
    while (MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    worker.join();
    if (quit)
        PostQuitMessage(quitCode);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
