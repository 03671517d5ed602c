// QxHelper.dll: the setup program's plug-in that asks every running
// Quorvex to shut down, so that its files can be replaced. It reaches the
// program only through the registered window message the program listens
// for, and links against nothing of the program.

#include "installer-plugin/QxHelper.h"

namespace {

// The setup program's strings as its last call handed them over, kept the
// way every plug-in function keeps them; Close itself reads none of them.
struct InstallerState {
    int stringSize = 0;
    wchar_t* variables = nullptr;
    InstallerStackEntry** stackTop = nullptr;
};
InstallerState g_installer;

constexpr wchar_t kShutdownMessage[] = L"QuorvexShutdown";

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

extern "C" void __cdecl Close(HWND, int stringSize, wchar_t* variables, InstallerStackEntry** stackTop)
{
    g_installer = {stringSize, variables, stackTop};
    // The message reaches every top-level window; each running instance's
    // main window ends its program. Nothing waits here: the setup program
    // watches for the program to go.
    const UINT shutdown = RegisterWindowMessageW(kShutdownMessage);
    if (shutdown != 0)
        SendNotifyMessageW(HWND_BROADCAST, shutdown, 0, 0);
}
