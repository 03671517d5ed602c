#pragma once
// A popup menu built from a menu resource and drawn by the program: images
// beside the commands, a side banner, the reading order of the language.

#include <windows.h>

#include "util/UniqueHandle.h"

class CFancyMenu {
public:
    // Loads the menu resource from the resource module; IsLoaded tells.
    explicit CFancyMenu(UINT menuId);
    CFancyMenu(const CFancyMenu&) = delete;
    CFancyMenu& operator=(const CFancyMenu&) = delete;
    ~CFancyMenu();

    bool IsLoaded() const { return static_cast<bool>(m_menu); }
    // The popup that is shown (the first submenu of the resource).
    HMENU GetPopup() const;

    void SetLargeImages(bool large) { m_largeImages = large; }
    void SetBanner(bool banner) { m_banner = banner; }
    void SetRightToLeft(bool rightToLeft) { m_rightToLeft = rightToLeft; }

    // Shows the popup at the point (screen coordinates) for the owner
    // window with the default command in bold, and answers the chosen
    // command, 0 when none.
    UINT Track(HWND owner, POINT at, UINT defaultCommand);

private:
    UniqueMenu m_menu;
    bool m_largeImages = false;
    bool m_banner = false;
    bool m_rightToLeft = false;
};
