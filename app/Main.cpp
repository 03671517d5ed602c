// Quorvex.exe: a notification-area program with a hidden main window that
// drives all periodic work from a one-second tick.

#include <windows.h>

#include "app/Messages.h"
#include "ui/resource.h"

namespace {

UINT g_shutdownMessage = 0;

INT_PTR CALLBACK MainWindowProc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == g_shutdownMessage && message != 0) {
        DestroyWindow(window);
        return TRUE;
    }
    switch (message) {
    case WM_INITDIALOG:
        SetTimer(window, kTimerTick, kTickInterval, nullptr);
        return FALSE;
    case WM_TIMER:
        return TRUE;
    case WM_DESTROY:
        KillTimer(window, kTimerTick);
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    g_shutdownMessage = RegisterWindowMessageW(kShutdownMessage);
    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainWindowProc, 0);
    if (!window)
        return 1;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
