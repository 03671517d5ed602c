#pragma once
// Drives the program's windows from a test in the same process: reads
// control texts, list rows and menus, presses buttons, and writes
// screenshots of the display (Xvfb) with ImageMagick's import.
//
// Windows live on the test's thread. Whatever runs a modal loop there (a
// popup menu, a modal dialog, a message box) is driven from a second
// thread with RunWhileModal.

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ui_driver {

inline std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring ControlText(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}

// Presses a button as a click would (the dialog gets BN_CLICKED).
inline void Click(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

inline int ListColumnCount(HWND list)
{
    return static_cast<int>(SendMessageW(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)),
                                         HDM_GETITEMCOUNT, 0, 0));
}

inline std::wstring ListText(HWND list, int row, int column)
{
    wchar_t buffer[1024] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

// Every row of a report list, each with the text of every column.
inline std::vector<std::vector<std::wstring>> ListRows(HWND list)
{
    std::vector<std::vector<std::wstring>> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int columns = ListColumnCount(list);
    for (int row = 0; row < count; ++row) {
        std::vector<std::wstring> texts;
        for (int column = 0; column < columns; ++column)
            texts.push_back(ListText(list, row, column));
        rows.push_back(std::move(texts));
    }
    return rows;
}

struct MenuEntry {
    UINT id = 0;              // 0 for a separator or a popup
    std::wstring text;
    bool grayed = false;
    bool checked = false;
    bool isDefault = false;
    bool separator = false;
    std::vector<MenuEntry> submenu;
};

inline std::vector<MenuEntry> ReadMenu(HMENU menu)
{
    std::vector<MenuEntry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        MenuEntry entry;
        entry.id = info.hSubMenu ? 0 : info.wID;
        entry.text = text;
        entry.grayed = (info.fState & MFS_GRAYED) != 0;
        entry.checked = (info.fState & MFS_CHECKED) != 0;
        entry.isDefault = (info.fState & MFS_DEFAULT) != 0;
        entry.separator = (info.fType & MFT_SEPARATOR) != 0;
        if (info.hSubMenu)
            entry.submenu = ReadMenu(info.hSubMenu);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The entry with the command, searched in submenus too; null when none.
inline const MenuEntry* FindEntry(const std::vector<MenuEntry>& entries, UINT id)
{
    for (const MenuEntry& entry : entries) {
        if (entry.id == id && !entry.submenu.size())
            return &entry;
        if (const MenuEntry* inner = FindEntry(entry.submenu, id))
            return inner;
    }
    return nullptr;
}

// Polls (from a driver thread) until find answers a window, for at most
// the limit; null then.
inline HWND WaitForWindow(const std::function<HWND()>& find,
                          std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (const HWND window = find())
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

// ---- Property sheets and assistants (from a driver thread) ----

// The page the sheet shows now.
inline HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Waits until the sheet shows a page that holds the control; that page,
// or null after the limit.
inline HWND WaitForPage(HWND sheet, int controlId, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    return WaitForWindow(
        [&]() -> HWND {
            const HWND page = CurrentPage(sheet);
            return page && IsWindowVisible(page) && GetDlgItem(page, controlId) ? page : nullptr;
        },
        limit);
}

// Presses a button of the sheet (PSBTN_NEXT, PSBTN_BACK, PSBTN_FINISH,
// PSBTN_OK, PSBTN_CANCEL) as the user would.
inline void PressSheetButton(HWND sheet, int button)
{
    PostMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

// Sets a control's text from a driver thread.
inline void SetControlText(HWND dialog, int id, const std::wstring& text)
{
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Ticks or unticks a check box (the dialog gets BN_CLICKED when it changes).
inline void SetCheck(HWND dialog, int id, bool checked)
{
    const bool now = SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (now != checked)
        Click(dialog, id);
}

// A message box the thread shows: its text (empty after the limit). The
// box stays open; box receives its window when asked for.
inline std::wstring WaitForMessageBoxText(DWORD threadId, HWND* box = nullptr,
                                          std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const HWND found = WaitForWindow(
        [&]() -> HWND {
            HWND result = nullptr;
            EnumThreadWindows(
                threadId,
                [](HWND window, LPARAM data) -> BOOL {
                    wchar_t name[16] = L"";
                    GetClassNameW(window, name, 16);
                    if (IsWindowVisible(window) && std::wstring(name) == L"#32770" && GetDlgItem(window, 0xFFFF)) {
                        *reinterpret_cast<HWND*>(data) = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&result));
            return result;
        },
        limit);
    if (box)
        *box = found;
    return found ? ControlText(found, 0xFFFF) : std::wstring();
}

// The popup menu shown by the thread, once it is visible.
inline HWND WaitForPopupMenu(DWORD threadId)
{
    return WaitForWindow([threadId]() -> HWND {
        HWND found = nullptr;
        EnumThreadWindows(
            threadId,
            [](HWND window, LPARAM out) -> BOOL {
                wchar_t name[16] = L"";
                GetClassNameW(window, name, 16);
                if (std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
                    *reinterpret_cast<HWND*>(out) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    });
}

// The menu of a popup menu window.
inline HMENU MenuOfPopup(HWND popup)
{
    return reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
}

// A visible top-level window of the thread with the class ("#32770" for
// dialogs and message boxes) other than the one to skip; null when none.
inline HWND FindThreadWindow(DWORD threadId, const wchar_t* className, HWND skip = nullptr)
{
    struct Search {
        const wchar_t* className;
        HWND skip;
        HWND found;
    } search{className, skip, nullptr};
    EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = L"";
            GetClassNameW(window, name, 64);
            if (window != s->skip && IsWindowVisible(window) && std::wstring(name) == s->className) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Closes whatever modal loop the thread runs: a popup menu (Escape) and
// dialogs or message boxes (Cancel, then WM_CLOSE).
inline void CloseThreadPopups(DWORD threadId)
{
    EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM) -> BOOL {
            wchar_t name[16] = L"";
            GetClassNameW(window, name, 16);
            if (!IsWindowVisible(window))
                return TRUE;
            if (std::wstring(name) == L"#32768") {
                PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
            } else if (std::wstring(name) == L"#32770") {
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
            return TRUE;
        },
        0);
}

// Runs trigger on this thread (it may enter a modal loop) while driver runs
// on a second thread; the driver must end that loop (close the menu or the
// dialog). Both have ended when this returns: when the loop still runs
// five seconds after the driver (a driver that failed), what the thread
// shows is closed, so that a failure never hangs the tests.
inline void RunWhileModal(const std::function<void()>& trigger, const std::function<void(DWORD uiThread)>& driver)
{
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> returned{false};
    std::thread thread([&] {
        driver(uiThread);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!returned) {
            if (std::chrono::steady_clock::now() >= giveUp)
                CloseThreadPopups(uiThread);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    trigger();
    returned = true;
    thread.join();
}

// Handles the calling thread's messages for a while, so that its windows
// paint.
inline void PumpFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

// Writes a picture of the whole display to screenshots\NAME.png beside the
// test program (ImageMagick's import on the display of the test) and
// answers once the file is complete; false when it could not be taken.
// The calling thread's windows keep painting meanwhile.
inline bool SaveScreenshot(const std::wstring& name)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t module[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder(module);
    folder = folder.substr(0, folder.find_last_of(L'\\')) + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\" + name + L".png";
    DeleteFileW(path.c_str());
    if (!toUnix)
        return false;
    char* unixFolder = toUnix(folder.c_str());
    if (!unixFolder)
        return false;
    std::wstring unixPath;
    for (const char* c = unixFolder; *c; ++c)
        unixPath += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    HeapFree(GetProcessHeap(), 0, unixFolder);
    unixPath += L"/" + name;

    // Let the windows finish painting first.
    PumpFor(std::chrono::milliseconds(100));
    // Wine does not wait for a Unix program it starts: the picture is
    // written under another name and renamed when complete.
    std::wstring command = L"/bin/sh -c \"import -window root '" + unixPath + L".tmp.png' && mv '" + unixPath +
                           L".tmp.png' '" + unixPath + L".png'\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpFor(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace ui_driver
