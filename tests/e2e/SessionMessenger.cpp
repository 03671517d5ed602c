// Plays the system's part towards the running Quorvex.exe from another
// process: sends its hidden main window the power, device-interface and
// end-of-session messages that Windows sends when the computer sleeps and
// wakes, a modem or network adapter is plugged in or out, or the session
// ends.
//
//   qx_session_messenger power query-suspend|suspend|resume
//                              prints the answer ("deny" for
//                              BROADCAST_QUERY_DENY, else the number)
//   qx_session_messenger device arrival|removal modem|adapter
//                              a device-interface broadcast of that class
//   qx_session_messenger end-session shutdown|logoff
//                              WM_QUERYENDSESSION, then WM_ENDSESSION with
//                              the query's answer, as the system does;
//                              prints the query's answer and returns once
//                              the program has handled the end
//
// Exit code 0 on success, 1 when the program is not there or does not
// answer, 2 for a wrong command line.

#include <windows.h>

#include <dbt.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kProgramTitle[] = L"Quorvex";
constexpr UINT kAnswerMs = 10000;
// The end of the session waits for hang-ups and offline updates.
constexpr UINT kEndSessionMs = 120000;

// The interface classes as the system names them.
constexpr GUID kModems = {0x2C7089AA, 0x2E0E, 0x11D1, {0xB1, 0x14, 0x00, 0xC0, 0x4F, 0xC2, 0xAA, 0xE4}};
constexpr GUID kAdapters = {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}};

// The hidden main window: a dialog titled with the program's name and
// without controls (the status window has the same title, and controls).
BOOL CALLBACK FindMain(HWND window, LPARAM found)
{
    wchar_t name[16] = L"";
    wchar_t title[32] = L"";
    GetClassNameW(window, name, 16);
    GetWindowTextW(window, title, 32);
    if (std::wstring(name) != L"#32770" || std::wstring(title) != kProgramTitle || GetWindow(window, GW_CHILD))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

bool Send(HWND main, UINT message, WPARAM wParam, LPARAM lParam, UINT limit, LRESULT& answer)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(main, message, wParam, lParam, SMTO_NORMAL, limit, &result)) {
        std::fwprintf(stderr, L"qx_session_messenger: no answer to message 0x%04X\n", message);
        return false;
    }
    answer = static_cast<LRESULT>(result);
    return true;
}

int Power(HWND main, const std::wstring& event)
{
    WPARAM code = 0;
    if (event == L"query-suspend")
        code = PBT_APMQUERYSUSPEND;
    else if (event == L"suspend")
        code = PBT_APMSUSPEND;
    else if (event == L"resume")
        code = PBT_APMRESUMEAUTOMATIC;
    else
        return 2;
    LRESULT answer = 0;
    if (!Send(main, WM_POWERBROADCAST, code, 0, kAnswerMs, answer))
        return 1;
    if (answer == BROADCAST_QUERY_DENY)
        std::printf("deny\n");
    else
        std::printf("%lld\n", static_cast<long long>(answer));
    return 0;
}

int Device(HWND main, const std::wstring& event, const std::wstring& kind)
{
    const WPARAM code = event == L"arrival" ? DBT_DEVICEARRIVAL : event == L"removal" ? DBT_DEVICEREMOVECOMPLETE : 0;
    if (!code || (kind != L"modem" && kind != L"adapter"))
        return 2;
    DEV_BROADCAST_DEVICEINTERFACE_W broadcast{};
    broadcast.dbcc_size = sizeof broadcast;
    broadcast.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast.dbcc_classguid = kind == L"modem" ? kModems : kAdapters;
    LRESULT answer = 0;
    return Send(main, WM_DEVICECHANGE, code, reinterpret_cast<LPARAM>(&broadcast), kAnswerMs, answer) ? 0 : 1;
}

int EndSession(HWND main, const std::wstring& kind)
{
    if (kind != L"shutdown" && kind != L"logoff")
        return 2;
    const LPARAM flags = kind == L"logoff" ? static_cast<LPARAM>(ENDSESSION_LOGOFF) : 0;
    LRESULT mayEnd = 0;
    if (!Send(main, WM_QUERYENDSESSION, 0, flags, kAnswerMs, mayEnd))
        return 1;
    std::printf("%s\n", mayEnd ? "may-end" : "refused");
    std::fflush(stdout);
    LRESULT ignored = 0;
    // A window that is gone by the time the end was handled has done its part.
    if (!Send(main, WM_ENDSESSION, mayEnd ? TRUE : FALSE, flags, kEndSessionMs, ignored) && IsWindow(main))
        return 1;
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    HWND main = nullptr;
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&main));
    if (!main) {
        std::fwprintf(stderr, L"qx_session_messenger: Quorvex is not running (no main window)\n");
        return 1;
    }
    const std::wstring verb = argv[1];
    if (verb == L"power" && argc == 3)
        return Power(main, argv[2]);
    if (verb == L"device" && argc == 4)
        return Device(main, argv[2], argv[3]);
    if (verb == L"end-session" && argc == 3)
        return EndSession(main, argv[2]);
    return 2;
}
