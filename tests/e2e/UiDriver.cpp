// Drives the windows of the running Quorvex.exe from another process, as a
// user would: posts menu commands and tray-icon clicks to its hidden main
// window, reads the status window's texts and list rows, reads and closes
// the tray menu, presses buttons.
//
//   qx_ui_driver command NUMBER      posts WM_COMMAND NUMBER to the main window
//   qx_ui_driver dialog-command NUMBER [CAPTION]
//                                    posts WM_COMMAND NUMBER to the dialog
//   qx_ui_driver tray left|right|double
//                                    posts the tray icon's mouse message
//   qx_ui_driver wait-window [CAPTION] [SECONDS]
//                                    waits until the dialog is shown
//   qx_ui_driver texts [CAPTION]     prints "ID<TAB>text" per control
//   qx_ui_driver rows                prints the status list, one row a line,
//                                    its columns separated by tabs
//   qx_ui_driver menu                waits for the tray menu, prints
//                                    "ID<TAB>text" per entry; exit code 3:
//                                    shown, but not readable from here
//   qx_ui_driver close-menu          closes the tray menu (Escape)
//   qx_ui_driver click ID [CAPTION]  presses the dialog's button
//   qx_ui_driver windows             prints "class<TAB>caption<TAB>shown|hidden"
//                                    per top-level window of the program
//                                    (and "<TAB>main" for the main window)
//
// Property sheets and assistants (CAPTION is the sheet's caption; the
// controls are those of the sheet's current page):
//   qx_ui_driver page-texts CAPTION  prints "ID<TAB>text" per control
//   qx_ui_driver page-set ID TEXT CAPTION
//                                    sets the text of an edit box
//   qx_ui_driver page-click ID CAPTION
//                                    presses a button, check box or radio button
//   qx_ui_driver page-select ID TEXT CAPTION
//                                    selects the combo box or list box entry
//                                    with the text
//   qx_ui_driver page-tick ID TEXT CAPTION
//                                    ticks the check box of the list row
//                                    whose first column is the text
//   qx_ui_driver sheet-button back|next|finish|ok|cancel CAPTION
//                                    presses one of the sheet's buttons
//   qx_ui_driver message-box [SECONDS]
//                                    waits for a message box of the program
//                                    and prints its text
//   qx_ui_driver message-box-press ID
//                                    presses the message box's button (IDOK...)
//
// CAPTION picks a dialog of the program by its caption; without it, the
// status window (captioned with the program's title). Texts are printed in
// UTF-8. Exit code 0 on success, 1 when a window or the program is not
// there or does not answer, 2 for a wrong command line, 3 see "menu".

#include <winsock2.h>  // before <windows.h>, as the handle types need it
#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Messages.h"
#include "ui/TrayIcon.h"
#include "ui/rc/StatusDlgIds.h"
#include "util/UniqueHandle.h"

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kMenuClass[] = L"#32768";
constexpr wchar_t kProgramTitle[] = L"Quorvex";
constexpr UINT kAnswerLimitMs = 5000;
constexpr std::size_t kCellLimit = 1024;

void Print(const std::wstring& line)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                        nullptr);
    bytes += '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int Fail(const std::wstring& why)
{
    std::fwprintf(stderr, L"qx_ui_driver: %ls\n", why.c_str());
    return 1;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[kCellLimit] = L"";
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, kCellLimit, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kAnswerLimitMs, &length);
    return text;
}

// The first top-level window for which the test holds.
HWND FindTopLevel(const std::function<bool(HWND)>& test)
{
    struct Search {
        const std::function<bool(HWND)>* test;
        HWND found;
    } search{&test, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (!(*s->test)(window))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The hidden main window: the dialog titled with the program's name that
// holds no controls (the status window carries the same title).
HWND FindMainWindow()
{
    return FindTopLevel([](HWND window) {
        return ClassOf(window) == kDialogClass && !GetWindow(window, GW_CHILD) && TextOf(window) == kProgramTitle;
    });
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// A shown dialog of the program with the caption.
HWND FindDialog(DWORD process, const std::wstring& caption)
{
    return FindTopLevel([&](HWND window) {
        return ProcessOf(window) == process && IsWindowVisible(window) && ClassOf(window) == kDialogClass &&
               TextOf(window) == caption;
    });
}

// The tray menu while it is shown: a visible menu window of the program.
HWND FindPopupMenu(DWORD process)
{
    return FindTopLevel([&](HWND window) {
        return ProcessOf(window) == process && IsWindowVisible(window) && ClassOf(window) == kMenuClass;
    });
}

HWND WaitFor(const std::function<HWND()>& find, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const HWND window = find())
            return window;
        if (std::chrono::steady_clock::now() >= end)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::chrono::milliseconds Seconds(const wchar_t* text, int fallback)
{
    return std::chrono::seconds(text ? static_cast<int>(std::wcstoul(text, nullptr, 10)) : fallback);
}

// Memory inside another process, freed with it.
class CRemoteMemory {
public:
    CRemoteMemory(HANDLE process, std::size_t size)
        : m_process(process),
          m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {
    }
    CRemoteMemory(const CRemoteMemory&) = delete;
    CRemoteMemory& operator=(const CRemoteMemory&) = delete;
    ~CRemoteMemory()
    {
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }

    char* Address() const { return static_cast<char*>(m_address); }
    bool Write(std::size_t offset, const void* data, std::size_t size) const
    {
        return WriteProcessMemory(m_process, Address() + offset, data, size, nullptr) != FALSE;
    }
    bool Read(std::size_t offset, void* data, std::size_t size) const
    {
        return ReadProcessMemory(m_process, Address() + offset, data, size, nullptr) != FALSE;
    }

private:
    HANDLE m_process;
    void* m_address;
};

// The rows of a report list of another process. The list view reads and
// writes its LVITEMW and the text buffer in its own memory, so both are
// placed there.
int PrintRows(HWND list)
{
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &count))
        return Fail(L"the list does not answer");
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));

    const UniqueKernelHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(list)));
    if (!process)
        return Fail(L"cannot open the program's process");
    const CRemoteMemory memory(process.get(), sizeof(LVITEMW) + kCellLimit * sizeof(wchar_t));
    if (!memory.Address())
        return Fail(L"cannot allocate memory in the program's process");

    for (int row = 0; row < static_cast<int>(count); ++row) {
        std::wstring line;
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = reinterpret_cast<LPWSTR>(memory.Address() + sizeof(LVITEMW));
            item.cchTextMax = static_cast<int>(kCellLimit);
            const wchar_t empty = L'\0';
            wchar_t text[kCellLimit] = L"";
            DWORD_PTR length = 0;
            if (!memory.Write(0, &item, sizeof item) || !memory.Write(sizeof item, &empty, sizeof empty) ||
                !SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(memory.Address()), SMTO_ABORTIFHUNG, kAnswerLimitMs,
                                     &length) ||
                !memory.Read(sizeof item, text, sizeof text))
                return Fail(L"cannot read the list's row " + std::to_wstring(row));
            text[kCellLimit - 1] = L'\0';
            if (column)
                line += L'\t';
            line += text;
        }
        Print(line);
    }
    return 0;
}

int PrintTexts(HWND dialog);

// Ticks the check box of the list row whose first column is the text; the
// list tells its page as a click would (LVN_ITEMCHANGED).
int TickRow(HWND list, const std::wstring& text)
{
    const UniqueKernelHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(list)));
    if (!process)
        return Fail(L"cannot open the program's process");
    const std::size_t textBytes = (text.size() + 1) * sizeof(wchar_t);
    const CRemoteMemory memory(process.get(), sizeof(LVFINDINFOW) + sizeof(LVITEMW) + textBytes);
    if (!memory.Address())
        return Fail(L"cannot allocate memory in the program's process");
    const std::size_t textOffset = sizeof(LVFINDINFOW) + sizeof(LVITEMW);

    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = reinterpret_cast<LPCWSTR>(memory.Address() + textOffset);
    DWORD_PTR row = static_cast<DWORD_PTR>(-1);
    if (!memory.Write(0, &find, sizeof find) || !memory.Write(textOffset, text.c_str(), textBytes) ||
        !SendMessageTimeoutW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(memory.Address()),
                             SMTO_ABORTIFHUNG, kAnswerLimitMs, &row))
        return Fail(L"the list does not answer");
    if (static_cast<int>(row) < 0)
        return Fail(L"no row \"" + text + L"\" in the list");

    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(2);
    DWORD_PTR done = 0;
    if (!memory.Write(sizeof find, &item, sizeof item) ||
        !SendMessageTimeoutW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory.Address() + sizeof find),
                             SMTO_ABORTIFHUNG, kAnswerLimitMs, &done))
        return Fail(L"the list does not answer");
    return done ? 0 : Fail(L"the list refused the tick");
}

// The current page of a property sheet or assistant.
HWND CurrentPage(HWND sheet)
{
    DWORD_PTR page = 0;
    SendMessageTimeoutW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &page);
    return reinterpret_cast<HWND>(page);
}

// A message box of the program: a dialog with the message box's text control.
constexpr int kMessageBoxTextId = 0xFFFF;

HWND FindMessageBox(DWORD process)
{
    return FindTopLevel([&](HWND window) {
        return ProcessOf(window) == process && IsWindowVisible(window) && ClassOf(window) == kDialogClass &&
               GetDlgItem(window, kMessageBoxTextId);
    });
}

int SheetButton(HWND sheet, const std::wstring& name)
{
    static const struct {
        const wchar_t* name;
        int button;
    } kButtons[] = {{L"back", PSBTN_BACK}, {L"next", PSBTN_NEXT}, {L"finish", PSBTN_FINISH},
                    {L"ok", PSBTN_OK},     {L"cancel", PSBTN_CANCEL}};
    for (const auto& entry : kButtons) {
        if (name == entry.name)
            // Posted: the sheet may open a modal window or end.
            return PostMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(entry.button), 0) ? 0 : 1;
    }
    return 2;
}

int PageCommand(const std::vector<std::wstring>& args, HWND page)
{
    const std::wstring& verb = args[0];
    if (verb == L"page-texts")
        return PrintTexts(page);
    const int id = static_cast<int>(std::wcstol(args[1].c_str(), nullptr, 10));
    const HWND control = GetDlgItem(page, id);
    if (!control)
        return Fail(L"no control " + args[1] + L" on the current page");
    if (verb == L"page-click")
        return PostMessageW(control, BM_CLICK, 0, 0) ? 0 : 1;
    if (verb == L"page-tick")
        return TickRow(control, args[2]);
    DWORD_PTR answer = 0;
    if (verb == L"page-set")
        return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[2].c_str()),
                                   SMTO_ABORTIFHUNG, kAnswerLimitMs, &answer)
                   ? 0
                   : Fail(L"the edit box does not answer");
    // page-select: a combo box or a list box, as the user picks an entry.
    const bool listBox = ClassOf(control) == L"ListBox";
    if (!SendMessageTimeoutW(control, listBox ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(args[2].c_str()), SMTO_ABORTIFHUNG, kAnswerLimitMs, &answer))
        return Fail(L"the list does not answer");
    if (static_cast<int>(answer) < 0)
        return Fail(L"no entry \"" + args[2] + L"\" in the list");
    SendMessageTimeoutW(control, listBox ? LB_SETCURSEL : CB_SETCURSEL, answer, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs,
                        &answer);
    const WORD notification = listBox ? LBN_SELCHANGE : CBN_SELCHANGE;
    return PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(control)) ? 0 : 1;
}

int PrintTexts(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Print(std::to_wstring(GetDlgCtrlID(child)) + L"\t" + TextOf(child));
    return 0;
}

// Menus of another process are read through MN_GETHMENU and
// GetMenuItemInfo where the system allows it (Windows does; Wine keeps menus
// in their process, and answers 3 then).
int PrintMenu(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    if (count < 0) {
        Fail(L"the menu is shown, but this system does not let another process read it");
        return 3;
    }
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            return Fail(L"cannot read the menu's entry " + std::to_wstring(i));
        Print(std::to_wstring(info.hSubMenu ? 0 : info.wID) + L"\t" + text);
    }
    return 0;
}

UINT MouseMessage(const std::wstring& button)
{
    if (button == L"left")
        return WM_LBUTTONDOWN;
    if (button == L"right")
        return WM_RBUTTONDOWN;
    if (button == L"double")
        return WM_LBUTTONDBLCLK;
    return 0;
}

int Run(const std::vector<std::wstring>& args)
{
    if (args.empty())
        return 2;
    const std::wstring& verb = args[0];
    auto arg = [&](std::size_t i) -> const wchar_t* { return i < args.size() ? args[i].c_str() : nullptr; };

    const HWND main = FindMainWindow();
    if (!main)
        return Fail(L"Quorvex is not running (no main window)");
    const DWORD process = ProcessOf(main);

    if (verb == L"command" && args.size() == 2)
        return PostMessageW(main, WM_COMMAND, std::wcstoul(args[1].c_str(), nullptr, 10), 0) ? 0 : 1;
    if (verb == L"tray" && args.size() == 2) {
        const UINT mouse = MouseMessage(args[1]);
        if (!mouse)
            return 2;
        return PostMessageW(main, RegisterWindowMessageW(kTaskbarNotifyMessage), CTrayIcon::kIconId, mouse) ? 0 : 1;
    }
    if (verb == L"wait-window" && args.size() <= 3) {
        const std::wstring caption = arg(1) ? arg(1) : kProgramTitle;
        return WaitFor([&] { return FindDialog(process, caption); }, Seconds(arg(2), 10))
                   ? 0
                   : Fail(L"no window \"" + caption + L"\"");
    }
    if (verb == L"windows" && args.size() == 1) {
        FindTopLevel([&](HWND window) {
            if (ProcessOf(window) == process)
                Print(ClassOf(window) + L"\t" + TextOf(window) + L"\t" +
                      (IsWindowVisible(window) ? L"shown" : L"hidden") + (window == main ? L"\tmain" : L""));
            return false;
        });
        return 0;
    }
    if (verb == L"menu" && args.size() == 1) {
        const HWND popup = WaitFor([&] { return FindPopupMenu(process); }, std::chrono::seconds(10));
        if (!popup)
            return Fail(L"no tray menu shown");
        DWORD_PTR menu = 0;
        SendMessageTimeoutW(popup, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &menu);
        if (!menu)
            return Fail(L"the menu window does not tell its menu");
        return PrintMenu(reinterpret_cast<HMENU>(menu));
    }
    if (verb == L"close-menu" && args.size() == 1) {
        const HWND popup = FindPopupMenu(process);
        if (!popup)
            return Fail(L"no tray menu shown");
        // The menu's modal loop takes every key of its thread.
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        return WaitFor([&]() -> HWND { return FindPopupMenu(process) ? nullptr : main; }, std::chrono::seconds(5))
                   ? 0
                   : Fail(L"the tray menu stays open");
    }

    if (verb == L"message-box" && args.size() <= 2) {
        const HWND box = WaitFor([&] { return FindMessageBox(process); }, Seconds(arg(1), 10));
        if (!box)
            return Fail(L"no message box shown");
        Print(TextOf(GetDlgItem(box, kMessageBoxTextId)));
        return 0;
    }
    if (verb == L"message-box-press" && args.size() == 2) {
        const HWND box = FindMessageBox(process);
        const HWND button = box ? GetDlgItem(box, static_cast<int>(std::wcstol(args[1].c_str(), nullptr, 10)))
                                : nullptr;
        return button ? (PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1) : Fail(L"no such message box button");
    }
    const bool pageVerb = (verb == L"page-texts" && args.size() == 2) ||
                          ((verb == L"page-click" || verb == L"sheet-button") && args.size() == 3) ||
                          ((verb == L"page-set" || verb == L"page-select" || verb == L"page-tick") &&
                           args.size() == 4);
    if (pageVerb) {
        const HWND sheet = FindDialog(process, args.back());
        if (!sheet)
            return Fail(L"no window \"" + args.back() + L"\"");
        if (verb == L"sheet-button")
            return SheetButton(sheet, args[1]);
        const HWND page = CurrentPage(sheet);
        return page ? PageCommand(args, page) : Fail(L"\"" + args.back() + L"\" shows no page");
    }

    const bool hasCaption = (verb == L"texts" && args.size() == 2) ||
                            ((verb == L"click" || verb == L"dialog-command") && args.size() == 3);
    const std::wstring caption = hasCaption ? args.back() : kProgramTitle;
    const HWND dialog = FindDialog(process, caption);
    if (verb == L"texts" && args.size() <= 2)
        return dialog ? PrintTexts(dialog) : Fail(L"no window \"" + caption + L"\"");
    if (verb == L"rows" && args.size() == 1) {
        const HWND list = dialog ? GetDlgItem(dialog, IDC_STATUS_LIST) : nullptr;
        return list ? PrintRows(list) : Fail(L"no status window with its list");
    }
    if (verb == L"dialog-command" && (args.size() == 2 || args.size() == 3)) {
        if (!dialog)
            return Fail(L"no window \"" + caption + L"\"");
        return PostMessageW(dialog, WM_COMMAND, std::wcstoul(args[1].c_str(), nullptr, 10), 0) ? 0 : 1;
    }
    if (verb == L"click" && (args.size() == 2 || args.size() == 3)) {
        const HWND button = dialog ? GetDlgItem(dialog, static_cast<int>(std::wcstol(args[1].c_str(), nullptr, 10)))
                                   : nullptr;
        if (!button)
            return Fail(L"no such button in \"" + caption + L"\"");
        // Posted: a button that opens a modal window would not answer a send.
        return PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1;
    }
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    const int result = Run(std::vector<std::wstring>(argv + 1, argv + argc));
    if (result == 2)
        std::fwprintf(stderr, L"qx_ui_driver: unknown command line (see the head of UiDriver.cpp)\n");
    std::fflush(stdout);
    return result;
}
