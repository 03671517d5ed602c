#pragma once
// A popup menu built from a menu resource and drawn by the program: images
// beside the commands, a side banner, the reading order of the language.
// On displays of 8 bits per pixel or fewer the system draws it plainly.
//
// While Track runs, the owner window's measure, draw and mnemonic messages
// for the menu are answered here (the window is subclassed for that time),
// so any window can own the menu.

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // The image of a command that the built-in table does not know
    // (connection entries).
    void SetImage(UINT command, int image) { m_extraImages[command] = image; }

    // Shows the popup at the point (screen coordinates) for the owner
    // window with the default command in bold, and answers the chosen
    // command, 0 when none.
    UINT Track(HWND owner, POINT at, UINT defaultCommand);

    // Whether the drawn look is used on this display (more than 8 bits
    // per pixel).
    static bool IsDrawnLook();

private:
    struct Item;
    struct Palette;
    class ImageSet;

    void Prepare(HWND owner);
    void PrepareMenu(HMENU menu, bool topLevel);
    void Restore();
    int ImageOf(UINT command, HMENU submenu) const;

    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data);
    void Measure(MEASUREITEMSTRUCT& measure) const;
    void Draw(const DRAWITEMSTRUCT& draw) const;
    LRESULT OnMenuChar(wchar_t key, HMENU menu) const;
    int CellSize(bool topLevel) const;
    int BannerWidth() const;

    UniqueMenu m_menu;
    bool m_largeImages = false;
    bool m_banner = false;
    bool m_rightToLeft = false;
    std::map<UINT, int> m_extraImages;

    // While tracked.
    std::vector<std::unique_ptr<Item>> m_items;
    std::unique_ptr<ImageSet> m_small;
    std::unique_ptr<ImageSet> m_large;
    UniqueGdiObject m_bannerBitmap;
    SIZE m_bannerSize{};
    UniqueGdiObject m_font;
    UniqueGdiObject m_boldFont;
    int m_dpi = 96;
    int m_topLevelHeight = 0;
    bool m_themed = false;
};
