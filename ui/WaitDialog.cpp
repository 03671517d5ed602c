/*
 * Shows a modeless wait dialog while the user-interface thread waits. Open stores the owner, text
 * and cancel setting in the reused inner window and collects the windows to disable. It creates
 * the dialog before disabling them, so the dialog itself is not among them. Close enables those
 * windows again before destroying the dialog, then raises the owner. Run and WaitUntil wrap the
 * base runner's waits in a CShown scope, so a nested wait keeps the outer dialog and leaves
 * closing it to the outer scope.
 */
#include "ui/WaitDialog.h"
#include "ui/Pictures.h"

#include <commctrl.h>

#include <algorithm>

#include "core/Messages.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// The visible, enabled top-level windows of this thread.
std::vector<HWND> EnabledThreadWindows()
{
    std::vector<HWND> windows;
    // The lambda captures nothing, so it converts to the callback pointer; the vector travels
    // through the LPARAM, and returning TRUE keeps the enumeration going through every top-level
    // window of the thread.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window) && IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace

CWaitDialog::CWindow::CWindow() : CQxDialog(IDD_WAIT)
{
}

bool CWaitDialog::CWindow::OnInitDialog()
{
    SetWindowTextW(GetHwnd(), LoadResourceString(IDS_APP_TITLE).c_str());
    SetItemText(IDC_WAIT_TEXT, LoadResourceString(textId));
    // The same CWindow object is reused across Open calls, so the cancelled flag is reset on each
    // creation.
    m_cancelled = false;
    // Run and WaitUntil open the dialog with cancelAllowed false, so their Cancel button stays
    // disabled.
    EnableWindow(Item(IDCANCEL), cancelAllowed);
    // Without its picture the dialog still tells what it waits for.
    const HWND animation = Item(IDC_WAIT_ANIMATION);
    if (OpenAnimation(animation, IDR_AVI_WAIT))
        Animate_Play(animation, 0, -1, -1);
    else
        DropAnimation();
    Centre();
    return false;
}

bool CWaitDialog::CWindow::OnCommand(UINT id, UINT /*code*/, HWND /*control*/)
{
    if (id != IDCANCEL)
        return false;
    // Escape arrives here too, also while the button is disabled.
    if (cancelAllowed && !m_cancelled) {
        m_cancelled = true;
        EnableWindow(Item(IDCANCEL), FALSE);
        // Without an owner, cancelling only disables the button.
        if (owner)
            PostMessageW(owner, kMsgWaitCancel, 0, 0);
    }
    // IDCANCEL is always reported as handled, even when cancelling is not allowed, so it never
    // reaches other handling.
    return true;
}

void CWaitDialog::CWindow::DropAnimation() const
{
    const HWND animation = Item(IDC_WAIT_ANIMATION);
    RECT picture{}, text{};
    GetWindowRect(animation, &picture);
    GetWindowRect(Item(IDC_WAIT_TEXT), &text);
    // The text moves up by the distance between the picture's top and its own; with the picture at
    // 100 and the text at 160, both controls rise 60 pixels and the window loses 60 pixels of
    // height.
    const int shift = text.top - picture.top;
    ShowWindow(animation, SW_HIDE);
    for (int id : {IDC_WAIT_TEXT, IDCANCEL}) {
        RECT place{};
        GetWindowRect(Item(id), &place);
        // GetWindowRect gives screen coordinates; mapping both corners yields the client
        // coordinates that SetWindowPos takes for a child.
        MapWindowPoints(nullptr, GetHwnd(), reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(Item(id), nullptr, place.left, place.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT window{};
    GetWindowRect(GetHwnd(), &window);
    SetWindowPos(GetHwnd(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top - shift,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void CWaitDialog::CWindow::Centre() const
{
    // Over the owner when it is shown, else on the screen; never beyond
    // the edges of the owner's screen.
    const bool overOwner = owner && IsWindowVisible(owner) && !IsIconic(owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The work area comes from the owner's monitor when centring over the owner, otherwise from
    // the dialog's own monitor.
    GetMonitorInfoW(MonitorFromWindow(overOwner ? owner : GetHwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcWork;
    RECT area = screen;
    if (overOwner)
        GetWindowRect(owner, &area);
    RECT own{};
    GetWindowRect(GetHwnd(), &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Centres size within from..to, then clamps the result to the screen. The max keeps the
    // clamp's upper bound at or above its lower bound when the window is larger than the screen,
    // pinning it to the left or top edge. For an owner at 0..400, a width of 600 and a screen of
    // 0..1920, 0 + (400 - 600) / 2 = -100 is clamped to 0.
    const auto place = [](LONG from, LONG to, LONG size, LONG screenFrom, LONG screenTo) {
        return static_cast<int>(std::clamp<LONG>(from + (to - from - size) / 2, screenFrom,
                                                 std::max<LONG>(screenFrom, screenTo - size)));
    };
    const int x = place(area.left, area.right, width, screen.left, screen.right);
    const int y = place(area.top, area.bottom, height, screen.top, screen.bottom);
    SetWindowPos(GetHwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWaitDialog::CWaitDialog() = default;

CWaitDialog::~CWaitDialog()
{
    // Closing here keeps a destroyed CWaitDialog from leaving the other windows disabled.
    Close();
}

bool CWaitDialog::Open(HWND owner, UINT textId, bool cancelAllowed)
{
    if (m_window.GetHwnd())
        return false;
    m_window.owner = owner;
    m_window.textId = textId;
    m_window.cancelAllowed = cancelAllowed;
    // Disabled before the dialog exists, so that it is not among them; the
    // owner even when it is hidden (the main window).
    m_disabled = EnabledThreadWindows();
    // find stops the owner from being listed twice. A disabled owner stays off the list, so Close
    // never enables a window that was already disabled before the wait.
    if (owner && IsWindowEnabled(owner) && std::find(m_disabled.begin(), m_disabled.end(), owner) == m_disabled.end())
        m_disabled.push_back(owner);
    // Nothing has been disabled yet, so clearing the list is all the cleanup a failure needs.
    if (!m_window.Create(owner)) {
        m_disabled.clear();
        return false;
    }
    for (HWND window : m_disabled)
        EnableWindow(window, FALSE);
    ShowWindow(m_window.GetHwnd(), SW_SHOW);
    UpdateWindow(m_window.GetHwnd());
    return true;
}

void CWaitDialog::Close()
{
    if (!m_window.GetHwnd())
        return;
    // Enabled first, so that the system activates the owner rather than
    // some other program's window when the dialog goes.
    for (HWND window : m_disabled) {
        // IsWindow skips windows destroyed while the dialog was shown.
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    m_disabled.clear();
    m_window.Destroy();
    // The owner is raised only when it still exists and is visible.
    if (m_window.owner && IsWindow(m_window.owner) && IsWindowVisible(m_window.owner))
        SetWindowPos(m_window.owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

UINT CWaitDialog::Run(HWND owner, UINT textId, const std::function<UINT()>& work)
{
    // CShown opens the dialog without Cancel and closes it at the end of Run only if this call
    // opened it.
    CShown shown(*this, owner, textId);
    return CWaitRunner::Run(owner, textId, work);
}

bool CWaitDialog::WaitUntil(HWND owner, UINT textId, std::chrono::milliseconds limit,
                            const std::function<bool()>& done)
{
    // When the condition already holds, WaitUntil returns without showing the dialog at all.
    if (done())
        return true;
    CShown shown(*this, owner, textId);
    return CWaitRunner::WaitUntil(owner, textId, limit, done);
}

bool CWaitDialog::PreTranslateMessage(MSG& msg)
{
    const HWND window = m_window.GetHwnd();
    // IsDialogMessageW gives the modeless dialog keyboard handling such as Tab and Escape; true
    // means the message was consumed.
    return window && IsDialogMessageW(window, &msg);
}
