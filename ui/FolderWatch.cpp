/*
 * Reports file creations, deletions and renames in one folder to a window, in one of two ways
 * behind the CFolderWatch interface. Start prefers the shell's change registration, except under
 * Wine, and otherwise falls back on a thread that waits on a file-system change handle. Destroying
 * the returned object ends the watch: the shell registration is deregistered, or the thread is
 * stopped and joined. NotifiedPath and NotifiedNewPath read file paths only out of shell
 * notifications.
 */
#include "ui/FolderWatch.h"

#include <shlobj.h>

#include <thread>

#include "util/UniqueHandle.h"

namespace {

using RegisterFunction = ULONG(WINAPI*)(HWND, int, LONG, UINT, int, const SHChangeNotifyEntry*);
using DeregisterFunction = BOOL(WINAPI*)(ULONG);

// File events only; the folder's own attributes and its subfolders are not watched.
constexpr LONG kFileEvents = SHCNE_RENAMEITEM | SHCNE_CREATE | SHCNE_DELETE;

// The shell's change notification on the folder.
class CShellFolderWatch : public CFolderWatch {
public:
    explicit CShellFolderWatch(ULONG registration, DeregisterFunction deregister)
        : m_registration(registration), m_deregister(deregister)
    {
    }
    ~CShellFolderWatch() override { m_deregister(m_registration); }

    static std::unique_ptr<CFolderWatch> Start(HWND window, UINT message, const std::wstring& folder)
    {
        // shell32 must already be loaded in the process; it is not loaded here.
        const HMODULE shell = GetModuleHandleW(L"shell32.dll");
        if (!shell)
            return nullptr;
        const auto registerWatch =
            reinterpret_cast<RegisterFunction>(reinterpret_cast<void*>(GetProcAddress(shell, "SHChangeNotifyRegister")));
        const auto deregister =
            reinterpret_cast<DeregisterFunction>(reinterpret_cast<void*>(GetProcAddress(shell, "SHChangeNotifyDeregister")));
        if (!registerWatch || !deregister)
            return nullptr;
        // The folder's item list is needed only for the registration call and is freed right after
        // it.
        PIDLIST_ABSOLUTE items = ILCreateFromPathW(folder.c_str());
        if (!items)
            return nullptr;
        // FALSE: only the folder itself, not its subtree.
        const SHChangeNotifyEntry entry{items, FALSE};
        // The window receives the message with wParam the item lists and lParam the event, which
        // the Notified functions decode.
        const ULONG registration = registerWatch(window, SHCNRF_InterruptLevel | SHCNRF_ShellLevel, kFileEvents,
                                                 message, 1, &entry);
        ILFree(items);
        if (!registration)
            return nullptr;
        return std::make_unique<CShellFolderWatch>(registration, deregister);
    }

private:
    ULONG m_registration;
    DeregisterFunction m_deregister;
};

// A thread waiting on the file system's change notification.
class CFileSystemWatch : public CFolderWatch {
public:
    CFileSystemWatch(HWND window, UINT message, UniqueChangeNotification change, UniqueKernelHandle stop)
        : m_change(std::move(change)), m_stop(std::move(stop))
    {
        // The thread starts only after both handles are in place; m_thread is declared last, so it
        // is initialized after them.
        m_thread = std::thread([this, window, message] { Watch(window, message); });
    }
    ~CFileSystemWatch() override
    {
        // The manual-reset stop event ends the wait, and the join finishes before the members
        // close the handles the thread waits on.
        SetEvent(m_stop.get());
        m_thread.join();
    }

private:
    void Watch(HWND window, UINT message)
    {
        const HANDLE handles[] = {m_stop.get(), m_change.get()};
        // The loop runs while the change handle fires; the stop event, or a failed wait, ends it.
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            // Watching again before telling: a change the window's answer
            // brings about (or any other in between) is not missed.
            const bool watching = FindNextChangeNotification(m_change.get()) != FALSE;
            PostMessageW(window, message, 0, 0);
            if (!watching)
                break;
        }
    }

    UniqueChangeNotification m_change;
    UniqueKernelHandle m_stop;
    std::thread m_thread;
};

std::wstring PathOfItems(WPARAM wParam, int index)
{
    // wParam points at an array of absolute item lists; a missing one, or one with no file-system
    // path, gives an empty string.
    const auto* items = reinterpret_cast<const PCIDLIST_ABSOLUTE*>(wParam);
    if (!items || !items[index])
        return {};
    wchar_t path[MAX_PATH] = {};
    return SHGetPathFromIDListW(items[index], path) ? path : std::wstring();
}

}  // namespace

bool IsRunningOnWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // The presence of wine_get_version in ntdll identifies Wine.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::unique_ptr<CFolderWatch> CFolderWatch::Start(HWND window, UINT message, const std::wstring& folder)
{
    if (!IsRunningOnWine()) {
        if (auto watch = CShellFolderWatch::Start(window, message, folder))
            return watch;
    }
    return StartFileSystemWatch(window, message, folder);
}

std::unique_ptr<CFolderWatch> CFolderWatch::StartFileSystemWatch(HWND window, UINT message,
                                                                const std::wstring& folder)
{
    // Non-recursive, and only name changes: creations, deletions and renames.
    UniqueChangeNotification change(FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
    UniqueKernelHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!change || !stop)
        return nullptr;
    return std::make_unique<CFileSystemWatch>(window, message, std::move(change), std::move(stop));
}

std::wstring CFolderWatch::NotifiedPath(WPARAM wParam, LPARAM /*lParam*/)
{
    return PathOfItems(wParam, 0);
}

std::wstring CFolderWatch::NotifiedNewPath(WPARAM wParam, LPARAM lParam)
{
    // Only a rename carries a second item list, the new name.
    return (lParam & SHCNE_RENAMEITEM) ? PathOfItems(wParam, 1) : std::wstring();
}
