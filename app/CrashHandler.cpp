/*
 * Install keeps the callback in a function-local static and registers Filter as the process's
 * unhandled-exception filter. On a fault, Filter builds a path in the local application-data
 * folder, and WriteDump loads MiniDumpWriteDump from the system's debug-help library and writes
 * the dump there. The callback runs only after a successful write. Filter then returns
 * EXCEPTION_CONTINUE_SEARCH, so the system's own handling goes on.
 */
#include "app/CrashHandler.h"

#include <commctrl.h>
#include <dbghelp.h>
#include <shellapi.h>

#include <cwchar>
#include <utility>

#include "core/resource.h"
#include "util/Folders.h"
#include "util/MessageBoxes.h"
#include "util/Module.h"
#include "util/Resources.h"
#include "util/SystemUi.h"

namespace {

CCrashHandler::Callback& StoredCallback()
{
    // A function-local static is made on first use, so Install and Filter share one object
    // whatever the order of static initialisation.
    static CCrashHandler::Callback callback;
    return callback;
}

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION,
                                                PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

// Shows the dump in its folder, selected.
void ShowInFolder(const std::wstring& path)
{
    const std::wstring parameters = L"/select,\"" + path + L"\"";
    ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

HRESULT CALLBACK TaskDialogCallback(HWND, UINT notification, WPARAM, LPARAM lParam, LONG_PTR data)
{
    // Only the link whose target is "minidump" acts. The data is the address of the dump path that
    // ShowCrashMessage passed, and it stays valid while the dialog is open.
    if (notification == TDN_HYPERLINK_CLICKED && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"minidump") == 0)
        ShowInFolder(*reinterpret_cast<const std::wstring*>(data));
    return S_OK;
}

}  // namespace

void CCrashHandler::Install(Callback callback)
{
    // An empty callback falls back to ShowCrashMessage, so after Install the stored callback is
    // never empty.
    StoredCallback() = callback ? std::move(callback) : Callback(ShowCrashMessage);
    SetUnhandledExceptionFilter(Filter);
}

std::wstring CCrashHandler::DumpFileName(std::wstring_view exeName, const FileVersion& version,
                                         const SYSTEMTIME& localTime)
{
    wchar_t text[128];
    // The time fields are zero-padded, so for one program and version the names sort by time.
    std::swprintf(text, std::size(text), L"_%hu.%hu.%hu.%hu_x86_%4d-%02d-%02d_%02d%02d%02d_%03d.dmp",
                  version[0], version[1], version[2], version[3], localTime.wYear, localTime.wMonth,
                  localTime.wDay, localTime.wHour, localTime.wMinute, localTime.wSecond,
                  localTime.wMilliseconds);
    return std::wstring(exeName) + text;
}

std::wstring CCrashHandler::NewDumpPath()
{
    std::wstring folder;
    std::wstring program;
    if (!GetAppDataFolder(AppDataKind::Local, folder) || !GetModulePath(nullptr, program))
        return {};
    FileVersion version{};
    CVersionInfo info;
    if (info.Load({}))
        info.GetFixedVersion(version);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    const std::wstring exeName = program.substr(program.find_last_of(L'\\') + 1);
    return folder + L"\\" + DumpFileName(exeName, version, now);
}

bool CCrashHandler::WriteDump(const std::wstring& path, EXCEPTION_POINTERS* exception)
{
    const CModule debugHelp(LoadSystemLibrary(L"dbghelp.dll"));
    const auto writeDump = debugHelp.GetProc<MiniDumpWriteDumpFunction>("MiniDumpWriteDump");
    if (!writeDump)
        return false;
    bool written = false;
    {
        UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return false;
        // Without exception pointers, the dump is written without an exception stream.
        MINIDUMP_EXCEPTION_INFORMATION information{GetCurrentThreadId(), exception, FALSE};
        written = writeDump(GetCurrentProcess(), GetCurrentProcessId(), file.get(), MiniDumpNormal,
                            exception ? &information : nullptr, nullptr, nullptr) != FALSE;
    }
    // The file's handle was closed at the end of the scope above, before a failed dump is deleted.
    if (!written)
        DeleteFileW(path.c_str());
    return written;
}

void CCrashHandler::ShowCrashMessage(const std::wstring& dumpPath)
{
    const std::wstring title = LoadResourceString(IDS_APP_TITLE);
    const std::wstring instruction = LoadResourceString(IDS_CRASH_TITLE);
    const std::wstring content = LoadResourceString(IDS_CRASH_CONTENT);
    // GetTaskDialogIndirect answers null where the system has no task dialog. The message box then
    // names the path in its text instead of offering a link.
    if (const TaskDialogIndirectFunction taskDialog = GetTaskDialogIndirect()) {
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_OK_BUTTON;
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszMainInstruction = instruction.c_str();
        config.pszContent = content.c_str();
        config.pfCallback = TaskDialogCallback;
        config.lpCallbackData = reinterpret_cast<LONG_PTR>(&dumpPath);
        taskDialog(&config, nullptr, nullptr, nullptr);
    } else {
        MessageBoxFmt(nullptr, MB_OK | MB_ICONERROR, IDS_CRASH_MESSAGE, dumpPath.c_str());
    }
    PostQuitMessage(-1);
}

LONG WINAPI CCrashHandler::Filter(EXCEPTION_POINTERS* exception)
{
    const std::wstring path = NewDumpPath();
    if (!path.empty() && WriteDump(path, exception) && StoredCallback())
        StoredCallback()(path);
    return EXCEPTION_CONTINUE_SEARCH;
}
