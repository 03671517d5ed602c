/*
 * Keeps one notification-area icon in step with the shell. Icons are loaded into m_frames, and
 * CurrentIcon picks one by m_currentFrame. While blinking, a blank icon follows the last frame. A
 * thread timer without a window calls OnTimer, which finds the icon through the Timers map and
 * steps to the next frame. Each shell call goes through RetryShellCall, and m_added records
 * whether the shell holds the icon.
 */
#include "ui/TrayIcon.h"
#include "ui/Pictures.h"

#include <versionhelpers.h>

#include <algorithm>
#include <map>

#include "core/Messages.h"
#include "util/Resources.h"

namespace {

constexpr UINT kIconFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

// The animation timers of the thread and the icons they belong to.
std::map<UINT_PTR, CTrayIcon*>& Timers()
{
    // Timers set without a window carry no object pointer, so the timer id is the only way OnTimer
    // can find its icon.
    static std::map<UINT_PTR, CTrayIcon*> timers;
    return timers;
}

template <std::size_t N>
void CopyText(wchar_t (&field)[N], const std::wstring& text)
{
    // Longer text is cut to N - 1 characters, so the field always ends with a terminator.
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.data(), length, field);
    field[length] = L'\0';
}

HICON LoadSmallIcon(UINT iconId)
{
    return static_cast<HICON>(LoadPicture(iconId, IMAGE_ICON, 16, 16, 0));
}

// A fully transparent 16 x 16 icon: the mask keeps the background
// everywhere and the colour adds nothing.
HICON CreateBlankIcon()
{
    // The AND mask has 1 bit per pixel (32 bytes). The colour data is 512 bytes at 16 bits, or 32
    // bytes at 1 bit.
    const BYTE bits = IsWindowsVistaOrGreater() ? 16 : 1;
    std::vector<BYTE> andMask(16 * 16 / 8, 0xFF);
    std::vector<BYTE> xorMask(16 * 16 * bits / 8, 0);
    return CreateIcon(GetModuleHandleW(nullptr), 16, 16, 1, bits, andMask.data(), xorMask.data());
}

}  // namespace

CTrayIcon::~CTrayIcon()
{
    KillAnimationTimer();
    if (m_added) {
        NOTIFYICONDATAW data = MakeData(0);
        CallShell(NIM_DELETE, data);
    }
}

UINT CTrayIcon::CallbackMessage()
{
    // Registered on the first call only; later calls return the same id.
    static const UINT message = RegisterWindowMessageW(kTaskbarNotifyMessage);
    return message;
}

BOOL CTrayIcon::CallShell(DWORD message, NOTIFYICONDATAW& data)
{
    return Shell_NotifyIconW(message, &data);
}

NOTIFYICONDATAW CTrayIcon::MakeData(UINT flags) const
{
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = m_owner;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = CallbackMessage();
    data.hIcon = CurrentIcon();
    CopyText(data.szTip, GetTooltip());
    return data;
}

bool CTrayIcon::RetryShellCall(DWORD message, NOTIFYICONDATAW& data)
{
    for (int attempt = 0;; ++attempt) {
        SetLastError(0);
        if (CallShell(message, data))
            return true;
        const DWORD error = GetLastError();
        // Only a timeout or an unset error is retried, for kRetries + 1 calls at most.
        if ((error != 0 && error != ERROR_TIMEOUT) || attempt == kRetries)
            return false;
        Sleep(m_retryDelay);
        // The failed call may have been done all the same: an icon that
        // can be modified exists, one that cannot is gone.
        if (message == NIM_ADD || message == NIM_DELETE) {
            NOTIFYICONDATAW probe = data;
            // NIF_INFO is cleared so that the probe cannot show a balloon again. A successful
            // modify proves that an add worked; a failed one proves that a delete worked.
            probe.uFlags &= ~NIF_INFO;
            const bool exists = CallShell(NIM_MODIFY, probe) != FALSE;
            if (exists == (message == NIM_ADD))
                return true;
        }
    }
}

void CTrayIcon::SetIcons(const std::vector<unsigned>& iconIds)
{
    CTrayIconView::SetIcons(iconIds);
    for (std::size_t i = 0; i < iconIds.size(); ++i) {
        // The first id replaces the frames and the later ones are appended. While blinking, only
        // the first id is loaded.
        SetIcon(iconIds[i], i > 0);
        if (m_blinking)
            break;
    }
}

void CTrayIcon::SetIcon(UINT iconId, bool keep)
{
    UniqueIcon icon(LoadSmallIcon(iconId));
    // While blinking, only the first frame is replaced, and the frame count stays the same.
    if (m_blinking && !m_frames.empty()) {
        m_frames.front() = std::move(icon);
        return;
    }
    if (!keep) {
        m_frames.clear();
        m_currentFrame = 0;
    }
    m_frames.push_back(std::move(icon));
}

bool CTrayIcon::Update()
{
    NOTIFYICONDATAW data = MakeData(kIconFlags);
    if (!RetryShellCall(m_added ? NIM_MODIFY : NIM_ADD, data))
        return false;
    m_added = true;
    return CTrayIconView::Update();
}

void CTrayIcon::Remove()
{
    KillAnimationTimer();
    m_animating = false;
    m_blinking = false;
    m_currentFrame = 0;
    if (m_added) {
        NOTIFYICONDATAW data = MakeData(0);
        // m_added stays set if the delete fails, so a later Update modifies the icon instead of
        // adding it.
        if (RetryShellCall(NIM_DELETE, data))
            m_added = false;
    }
    CTrayIconView::Remove();
}

bool CTrayIcon::Recreate()
{
    Remove();
    // The new taskbar does not know the icon, whatever the old one did.
    m_added = false;
    return Update();
}

HICON CTrayIcon::CurrentIcon() const
{
    if (m_currentFrame < m_frames.size())
        return m_frames[m_currentFrame].get();
    // An index one past the frames means the blank icon while blinking. With one frame the count
    // is 2, so NextFrame alternates between the icon and the blank.
    return m_blinking ? m_blank.get() : nullptr;
}

std::size_t CTrayIcon::GetFrameCount() const
{
    return m_frames.size() + (m_blinking ? 1 : 0);
}

void CTrayIcon::StartAnimation()
{
    if (!IsAllowed())
        return;
    // Only one timer per icon is kept; m_animating stays false if SetTimer fails.
    KillAnimationTimer();
    m_timer = SetTimer(nullptr, 0, kAnimationInterval, &CTrayIcon::OnTimer);
    if (m_timer)
        Timers()[m_timer] = this;
    m_animating = m_timer != 0;
}

void CTrayIcon::StartBlinking()
{
    if (!IsAllowed())
        return;
    if (!m_blank)
        m_blank.reset(CreateBlankIcon());
    m_blinking = true;
    StartAnimation();
}

void CTrayIcon::StopAnimation()
{
    KillAnimationTimer();
    if (!m_animating)
        return;
    m_animating = false;
    m_blinking = false;
    m_currentFrame = 0;
    Update();
}

void CTrayIcon::KillAnimationTimer()
{
    if (!m_timer)
        return;
    KillTimer(nullptr, m_timer);
    // Removing the entry makes a timer message that is already queued find nothing.
    Timers().erase(m_timer);
    m_timer = 0;
}

void CALLBACK CTrayIcon::OnTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    const auto found = Timers().find(timer);
    if (found != Timers().end())
        found->second->NextFrame();
}

void CTrayIcon::NextFrame()
{
    const std::size_t count = GetFrameCount();
    if (count == 0)
        return;
    // The index wraps at the count: with 3 frames it goes 0, 1, 2, 0.
    m_currentFrame = (m_currentFrame + 1) % count;
    Update();
}

bool CTrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text, unsigned seconds, DWORD iconKind)
{
    if (!IsAllowed())
        return false;
    NOTIFYICONDATAW data = MakeData(NIF_INFO);
    CopyText(data.szInfoTitle, title);
    CopyText(data.szInfo, text);
    // Seconds are converted to milliseconds.
    data.uTimeout = seconds * 1000;
    data.dwInfoFlags = iconKind;
    if (!RetryShellCall(NIM_MODIFY, data))
        return false;
    // An ordinary balloon clears the help anchor; ShowErrorBalloon sets the anchor again after a
    // successful show.
    m_balloonAnchor = 0;
    return true;
}

void CTrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text)
{
    CTrayIconView::ShowBalloon(title, text);   // the debug line
    ShowBalloon(title, text, kBalloonSeconds, NIIF_INFO);
}

void CTrayIcon::ShowErrorBalloon(const std::wstring& title, const std::wstring& text, int helpAnchor,
                                 unsigned seconds)
{
    CTrayIconView::ShowErrorBalloon(title, text, helpAnchor, seconds);   // the debug line
    if (ShowBalloon(title, text, seconds, NIIF_ERROR))
        m_balloonAnchor = helpAnchor;
}
