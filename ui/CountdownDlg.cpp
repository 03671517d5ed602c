/*
 * Runs a one-second timer that counts m_left down from m_seconds, showing the seconds on the OK
 * button and the elapsed part on the progress bar. The stop callback is asked once before the
 * timer starts and again on every tick; a true answer ends the dialog with IDCANCEL, while
 * reaching zero ends it with IDOK. GetSecondsLeft tells the caller how far the count got.
 */
#include "ui/CountdownDlg.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/UiResources.h"
#include "util/FormatText.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 1000;

}  // namespace

// The dialog template follows the kind, and a negative count is taken as 0.
CCountdownDlg::CCountdownDlg(CConnectionWindows::Countdown kind, std::wstring name, int seconds,
                             std::function<bool()> stop)
    : CQxDialog(kind == CConnectionWindows::Countdown::HangUp ? IDD_HANGUP_COUNTDOWN : IDD_REDIAL_COUNTDOWN),
      m_name(std::move(name)),
      m_seconds(std::max(seconds, 0)),
      m_left(m_seconds),
      m_stop(std::move(stop))
{
}

bool CCountdownDlg::OnInitDialog()
{
    wchar_t caption[256] = L"";
    // The caption from the template is a format, filled in with the connection name.
    GetWindowTextW(GetHwnd(), caption, static_cast<int>(std::size(caption)));
    SetWindowTextW(GetHwnd(), FormatText(caption, m_name.c_str()).c_str());
    // The OK button's own text is kept as the format for the seconds left.
    m_buttonFormat = GetItemText(IDOK);
    // The range is at least 1, so a zero-second countdown still has a valid bar.
    SendDlgItemMessageW(GetHwnd(), IDC_COUNTDOWN_PROGRESS, PBM_SETRANGE32, 0, std::max(m_seconds, 1));
    ShowLeft();
    // A moot countdown ends before any timer starts, and a count of 0 ends with OK at once.
    if (m_stop && m_stop())
        End(IDCANCEL);
    else if (m_left == 0)
        End(IDOK);
    else
        SetTimer(GetHwnd(), kTimerId, kTickMs, nullptr);
    return true;
}

void CCountdownDlg::ShowLeft()
{
    SetItemText(IDOK, FormatText(m_buttonFormat.c_str(), m_left));
    // The bar shows elapsed seconds: 30 seconds with 10 left gives position 20.
    SendDlgItemMessageW(GetHwnd(), IDC_COUNTDOWN_PROGRESS, PBM_SETPOS, m_seconds - m_left, 0);
}

std::optional<INT_PTR> CCountdownDlg::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (message != WM_TIMER || wParam != kTimerId)
        return std::nullopt;
    if (m_stop && m_stop()) {
        KillTimer(GetHwnd(), kTimerId);
        End(IDCANCEL);
        return TRUE;
    }
    // The guard keeps m_left from going below 0.
    if (m_left > 0)
        --m_left;
    ShowLeft();
    if (m_left == 0) {
        KillTimer(GetHwnd(), kTimerId);
        End(IDOK);
    }
    return TRUE;
}
