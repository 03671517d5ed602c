#pragma once
// The last resort for a fault nobody caught: a minidump of the process in
// the user's local application-data folder, then a message, then the system
// ends the process.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "util/VersionInfo.h"

class CCrashHandler {
public:
    // Called with the path of the dump once it has been written.
    using Callback = std::function<void(const std::wstring& dumpPath)>;

    // Installs the unhandled-exception filter. Without a callback the user
    // is told (ShowCrashMessage).
    static void Install(Callback callback = {});

    // "<exe>_1.0.0.1_x86_2026-03-05_140709_042.dmp".
    static std::wstring DumpFileName(std::wstring_view exeName, const FileVersion& version,
                                     const SYSTEMTIME& localTime);

    // Writes a normal minidump of this process with the exception to path,
    // through the debug-help library of the system directory. A partial
    // file is deleted on failure.
    static bool WriteDump(const std::wstring& path, EXCEPTION_POINTERS* exception);

    // A task dialog (where the system has one) whose "minidump" link shows
    // the file in its folder, else a message box with the path; then asks
    // the thread's message loop to end with the exit code -1.
    static void ShowCrashMessage(const std::wstring& dumpPath);

private:
    static LONG WINAPI Filter(EXCEPTION_POINTERS* exception);
    static std::wstring NewDumpPath();
};
