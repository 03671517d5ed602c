// The owner-drawn popup menu: any window can own it, its items are drawn
// by the program while it is shown and are plain again afterwards, and the
// keyboard reaches every item through its mnemonic.

#include "ui/FancyMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Messages.h"
#include "tests/support/UiDriver.h"
#include "ui/UiResources.h"

namespace {

class FancyMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner = CreateWindowExW(0, L"STATIC", L"menu owner", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(owner); }

    static bool IsOwnerDrawn(HMENU menu, int position)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        return (info.fType & MFT_OWNERDRAW) != 0;
    }

    // Tracks the menu while the driver presses the key; the command chosen.
    UINT TrackAndPress(CFancyMenu& menu, wchar_t key, bool& drawnWhileShown)
    {
        UINT command = 0;
        ui_driver::RunWhileModal([&] { command = menu.Track(owner, POINT{200, 200}, ID_WAKE_UP); },
                                 [&](DWORD uiThread) {
                                     const HWND popup = ui_driver::WaitForPopupMenu(uiThread);
                                     ASSERT_NE(popup, nullptr);
                                     drawnWhileShown = IsOwnerDrawn(ui_driver::MenuOfPopup(popup), 0);
                                     PostMessageW(popup, WM_KEYDOWN, static_cast<WPARAM>(towupper(key)), 0);
                                     PostMessageW(popup, WM_CHAR, key, 0);
                                 });
        return command;
    }

    HWND owner = nullptr;
};

TEST_F(FancyMenuTest, MnemonicsChooseOwnerDrawnItemsOfAnyOwner)
{
    CFancyMenu menu(IDR_SLEEP_MENU);
    ASSERT_TRUE(menu.IsLoaded());
    ASSERT_TRUE(CFancyMenu::IsDrawnLook());
    bool drawn = false;
    EXPECT_EQ(TrackAndPress(menu, L'a', drawn), static_cast<UINT>(ID_ABOUT));
    EXPECT_TRUE(drawn);
    // Plain again, with its texts, for the next use.
    EXPECT_FALSE(IsOwnerDrawn(menu.GetPopup(), 0));
    EXPECT_EQ(ui_driver::ReadMenu(menu.GetPopup()).front().text, L"&Wake Up");
    EXPECT_EQ(TrackAndPress(menu, L'e', drawn), static_cast<UINT>(ID_EXIT));
}

TEST_F(FancyMenuTest, MissingMenuResourceTracksNothing)
{
    CFancyMenu menu(4711);
    EXPECT_FALSE(menu.IsLoaded());
    EXPECT_EQ(menu.Track(owner, POINT{0, 0}, 0), 0u);
}

TEST_F(FancyMenuTest, RightToLeftMenuWithLargeImagesAndBannerIsDrawn)
{
    CFancyMenu menu(IDR_TRAY_MENU);
    menu.SetRightToLeft(true);
    menu.SetLargeImages(true);
    menu.SetBanner(true);
    UINT command = 1;
    ui_driver::RunWhileModal([&] { command = menu.Track(owner, POINT{400, 100}, ID_OPEN_STATUS); },
                             [&](DWORD uiThread) {
                                 const HWND popup = ui_driver::WaitForPopupMenu(uiThread);
                                 ASSERT_NE(popup, nullptr);
                                 EXPECT_TRUE(GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
                                 Sleep(300);
                                 ui_driver::SaveScreenshot(L"tray-menu-right-to-left");
                                 Sleep(1500);
                                 PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                             });
    EXPECT_EQ(command, 0u);
}

}  // namespace
