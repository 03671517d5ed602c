/*
 * Shows message boxes whose text is a string-table entry or a format, filled through FormatTextV.
 * The error variants first replace code -1 with the thread's last error, then let ComposeErrorBox
 * add the error text and pick an icon. Every path ends in ShowMessageBox, which strips the
 * program's shield bit and, when the box type has a button for it, installs a thread-local CBT
 * hook. When the system activates the dialog, the hook puts the elevation shield on that button
 * and drops itself, so later dialogs on the thread stay unchanged. Because the hook state is per
 * thread, boxes on other threads do not interfere.
 */
#include "util/MessageBoxes.h"

#include "util/ErrorText.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"
#include "util/UtilResources.h"

#include <commctrl.h>

#include <cwchar>

namespace {

// The shield request of this thread's next message box.
thread_local UniqueHook t_shieldHook;
// Set before the hook is installed, because the hook procedure reads it to know which button gets
// the shield.
thread_local int t_shieldButton = 0;

bool IsDialogWindow(HWND window)
{
    // "#32770" is the system's dialog class. Longer class names are cut to fit the buffer and then
    // never equal it.
    wchar_t className[16] = {};
    return ::GetClassNameW(window, className, static_cast<int>(std::size(className))) &&
           std::wcscmp(className, L"#32770") == 0;
}

LRESULT CALLBACK ShieldHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook passes the event on first and acts only on the activation of a dialog window, which
    // the message box is.
    LRESULT result = ::CallNextHookEx(nullptr, code, wParam, lParam);
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && IsDialogWindow(window)) {
        ::SendDlgItemMessageW(window, t_shieldButton, BCM_SETSHIELD, 0, TRUE);
        t_shieldHook.reset();
    }
    return result;
}

HRESULT ResolveErrorCode(HRESULT code)
{
    // -1 becomes the HRESULT of the last error; any other code, 0 included, stays as it is.
    return code == -1 ? HresultFromWin32(::GetLastError()) : code;
}

int ShowErrorBox(HWND owner, HRESULT code, UINT style, std::wstring text)
{
    MessageBoxContent content = ComposeErrorBox(code, std::move(text), style);
    return ShowMessageBox(owner, content.text, content.style);
}

}  // namespace

int ShieldButtonFor(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return 0;
    }
}

MessageBoxContent ComposeErrorBox(HRESULT code, std::wstring text, UINT style)
{
    MessageBoxContent content{std::move(text), style};
    // Only negative codes carry error text; positive and zero codes change nothing but the default
    // icon.
    if (code < 0) {
        if (!content.text.empty())
            content.text += L"\n\n";
        content.text += GetErrorText(code);
        DWORD error = 0;
        // For code 0x80070005 the error text is followed by " (0x80070005)".
        if (Win32ErrorOf(code, error))  // the text ends with the Win32 number: add the HRESULT
            content.text += FormatText(L" (0x%08X)", static_cast<unsigned>(code));
    }
    if ((style & MB_ICONMASK) == 0)
        content.style |= code < 0 ? MB_ICONERROR : code ? MB_ICONWARNING : MB_ICONINFORMATION;
    return content;
}

int ShowMessageBox(HWND owner, const std::wstring& text, UINT style)
{
    if (style & kMbElevationShield) {
        style &= ~kMbElevationShield;
        // Box types without a shield button, such as Abort/Retry/Ignore, get no hook at all.
        t_shieldButton = ShieldButtonFor(style);
        if (t_shieldButton)
            t_shieldHook.reset(::SetWindowsHookExW(WH_CBT, ShieldHookProc, nullptr, ::GetCurrentThreadId()));
    }
    std::wstring caption = LoadResourceString(IDS_APP_TITLE);
    // An empty title string passes null, which lets the system use its default caption.
    int result = ::MessageBoxW(owner, text.c_str(), caption.empty() ? nullptr : caption.c_str(), style);
    t_shieldHook.reset();  // the box may have failed before it was activated
    return result;
}

int MessageBoxFmt(HWND owner, UINT style, UINT textId, ...)
{
    std::wstring format = LoadResourceString(textId);
    va_list args;
    va_start(args, textId);
    std::wstring text = FormatTextV(format.c_str(), args);
    va_end(args);
    return ShowMessageBox(owner, text, style);
}

int MessageBoxFmt(HWND owner, UINT style, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatTextV(format, args);
    va_end(args);
    return ShowMessageBox(owner, text, style);
}

int MessageBoxError(HWND owner, HRESULT code, UINT style, UINT textId, ...)
{
    // The last error is resolved before the text is loaded and formatted, so no later call can
    // replace it.
    code = ResolveErrorCode(code);
    std::wstring format = LoadResourceString(textId);
    va_list args;
    va_start(args, textId);
    std::wstring text = FormatTextV(format.c_str(), args);
    va_end(args);
    return ShowErrorBox(owner, code, style, std::move(text));
}

int MessageBoxError(HWND owner, HRESULT code, UINT style, const wchar_t* format, ...)
{
    code = ResolveErrorCode(code);
    va_list args;
    va_start(args, format);
    std::wstring text = FormatTextV(format, args);
    va_end(args);
    return ShowErrorBox(owner, code, style, std::move(text));
}
