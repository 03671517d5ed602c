#pragma once
// What the engine asks of the tray icon: tooltip, icon frames, balloons,
// showing and removing it. This base keeps the state and shows nothing
// (it writes debug lines to the log); the notification-area icon derives
// from it and makes the state visible.

#include <string>
#include <vector>

class CTrayIconView {
public:
    CTrayIconView() = default;
    CTrayIconView(const CTrayIconView&) = delete;
    CTrayIconView& operator=(const CTrayIconView&) = delete;
    virtual ~CTrayIconView() = default;

    // Stored; sent by the next Update.
    virtual void SetTooltip(const std::wstring& tooltip);
    // The frames by icon resource id; frame 0 is shown.
    virtual void SetIcons(const std::vector<unsigned>& iconIds);
    // Shows the icon with the current frame and tooltip (adds it when it
    // is not there). The icon is allowed afterwards.
    virtual bool Update();
    // Takes the icon away; not allowed until the next Update.
    virtual void Remove();
    // Takes the icon away and shows it again as it is (a new shell, or a
    // taskbar made anew, does not know it).
    virtual bool Recreate()
    {
        Remove();
        return Update();
    }
    // Nothing unless the icon is allowed.
    virtual void ShowBalloon(const std::wstring& title, const std::wstring& text);
    // An error balloon: clicking it opens the help page of the anchor.
    virtual void ShowErrorBalloon(const std::wstring& title, const std::wstring& text, int helpAnchor,
                                  unsigned seconds);
    // Plays a sound event ("QuorvexConnection"), over and over when repeat
    // is set, until the next sound.
    virtual void PlaySoundEvent(const wchar_t* name, bool repeat);

    bool IsAllowed() const { return m_allowed; }
    const std::wstring& GetTooltip() const { return m_tooltip; }
    const std::vector<unsigned>& GetIcons() const { return m_icons; }

private:
    std::wstring m_tooltip;
    std::vector<unsigned> m_icons;
    bool m_allowed = false;
};
