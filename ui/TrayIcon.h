#pragma once
// The program's icon in the notification area: frames loaded from the
// resource module, the tooltip, an animation over the frames on a thread
// timer, blinking against a blank frame, and balloons. Shell calls that
// fail for a passing reason (the taskbar is busy or not there yet) are
// tried again for a while.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/TrayIconView.h"
#include "util/UniqueHandle.h"

class CTrayIcon : public CTrayIconView {
public:
    static constexpr UINT kIconId = 100;
    static constexpr UINT kAnimationInterval = 500;   // ms
    static constexpr unsigned kBalloonSeconds = 30;
    static constexpr int kRetries = 120;
    static constexpr DWORD kRetryDelay = 250;         // ms

    CTrayIcon() = default;
    ~CTrayIcon() override;

    // The window that receives the icon's events (the "TaskbarNotify"
    // message with icon id 100 in wParam).
    void SetOwner(HWND owner) { m_owner = owner; }
    HWND GetOwner() const { return m_owner; }
    // The registered callback message.
    static UINT CallbackMessage();

    // What the engine asks.
    void SetIcons(const std::vector<unsigned>& iconIds) override;
    bool Update() override;
    void Remove() override;
    void ShowBalloon(const std::wstring& title, const std::wstring& text) override;
    void ShowErrorBalloon(const std::wstring& title, const std::wstring& text, int helpAnchor,
                          unsigned seconds) override;

    // Remove, then Update: the taskbar was created again.
    bool Recreate() override;
    // Loads the icon at 16 x 16. While blinking it replaces frame 0;
    // otherwise the frames are emptied first unless keep is set, and the
    // icon is appended.
    void SetIcon(UINT iconId, bool keep);
    // Nothing unless allowed. Each tick shows the next frame.
    void StartAnimation();
    // Nothing unless allowed. The frames become the current icon and a
    // blank one.
    void StartBlinking();
    // Back to frame 0.
    void StopAnimation();
    // Nothing unless allowed; false when the shell refused it.
    bool ShowBalloon(const std::wstring& title, const std::wstring& text, unsigned seconds, DWORD iconKind);

    bool IsAdded() const { return m_added; }
    bool IsAnimating() const { return m_animating; }
    bool IsBlinking() const { return m_blinking; }
    // The loaded frames, and the blank one while blinking.
    std::size_t GetFrameCount() const;
    std::size_t GetCurrentFrame() const { return m_currentFrame; }
    // The icon shown now.
    HICON CurrentIcon() const;
    // The help anchor of the error balloon shown last; 0 after any other
    // balloon.
    int GetBalloonHelpAnchor() const { return m_balloonAnchor; }

protected:
    // The shell's notification-icon call (tests replace it).
    virtual BOOL CallShell(DWORD message, NOTIFYICONDATAW& data);
    // The pause between retries (tests shorten it).
    void SetRetryDelay(DWORD milliseconds) { m_retryDelay = milliseconds; }

private:
    NOTIFYICONDATAW MakeData(UINT flags) const;
    // The call, tried again while it fails for a passing reason.
    bool RetryShellCall(DWORD message, NOTIFYICONDATAW& data);
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD);
    void NextFrame();
    void KillAnimationTimer();

    HWND m_owner = nullptr;
    std::vector<UniqueIcon> m_frames;
    UniqueIcon m_blank;
    std::size_t m_currentFrame = 0;
    UINT_PTR m_timer = 0;
    bool m_animating = false;
    bool m_blinking = false;
    bool m_added = false;
    int m_balloonAnchor = 0;
    DWORD m_retryDelay = kRetryDelay;
};
