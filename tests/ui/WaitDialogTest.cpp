// The wait dialog: shown with its text while the engine's waits run, the
// owner and the thread's other windows disabled meanwhile; Cancel, when
// allowed, tells the owner once.

#include "ui/WaitDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/Messages.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

using namespace std::chrono_literals;

class WaitDialogTest : public testing::Test {
protected:
    // The waiting window, and another window of the program that must not
    // be usable either: visible top-level windows of this thread, made once
    // (Wine without a window manager takes seconds to take one away).
    static void SetUpTestSuite()
    {
        s_owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        s_other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 300, 10, 100, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(s_owner);
        DestroyWindow(s_other);
    }
    void SetUp() override
    {
        ASSERT_NE(s_owner, nullptr);
        ASSERT_NE(s_other, nullptr);
    }

    static inline HWND s_owner = nullptr;
    static inline HWND s_other = nullptr;
    HWND Shown() const { return ui_driver::FindThreadWindow(GetCurrentThreadId(), L"#32770"); }

    // The cancel messages that reached the owner's queue.
    int TakeCancelMessages() const
    {
        int count = 0;
        MSG msg;
        while (PeekMessageW(&msg, s_owner, kMsgWaitCancel, kMsgWaitCancel, PM_REMOVE))
            ++count;
        return count;
    }
};

TEST_F(WaitDialogTest, WaitShowsTheTextAndDisablesTheWindowsUntilItEnds)
{
    CWaitDialog dialog;
    int asked = 0;
    HWND seen = nullptr;
    const bool done = dialog.WaitUntil(s_owner, IDS_WAIT_UPDATES, 10s, [&] {
        if (++asked < 3)
            return false;
        seen = Shown();
        EXPECT_NE(seen, nullptr);
        EXPECT_EQ(seen, dialog.GetWindow());
        EXPECT_EQ(ui_driver::WindowText(seen), LoadResourceString(IDS_APP_TITLE));
        EXPECT_EQ(ui_driver::ControlText(seen, IDC_WAIT_TEXT), LoadResourceString(IDS_WAIT_UPDATES));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(seen, IDCANCEL)));
        EXPECT_FALSE(IsWindowEnabled(s_owner));
        EXPECT_FALSE(IsWindowEnabled(s_other));
        ui_driver::SaveScreenshot(L"wait-dialog");   // for looking at; Wine gives no exit code of import
        return true;
    });
    EXPECT_TRUE(done);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(s_owner));
    EXPECT_TRUE(IsWindowEnabled(s_other));
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}

TEST_F(WaitDialogTest, WorkRunsWhileTheDialogIsShownAndAQuitMessageIsKept)
{
    CWaitDialog dialog;
    const DWORD uiThread = GetCurrentThreadId();
    bool shownDuringWork = false;
    const UINT result = dialog.Run(s_owner, IDS_WAIT_IMPORT, [&]() -> UINT {
        const HWND shown =
            ui_driver::WaitForWindow([&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
        shownDuringWork = shown && !IsWindowEnabled(s_owner);
        PostThreadMessageW(uiThread, WM_QUIT, 7, 0);
        return 42;
    });
    EXPECT_EQ(result, 42u);
    EXPECT_TRUE(shownDuringWork);
    EXPECT_TRUE(IsWindowEnabled(s_owner));
    EXPECT_EQ(Shown(), nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(WaitDialogTest, AWaitThatIsDoneAtOnceShowsNothing)
{
    CWaitDialog dialog;
    EXPECT_TRUE(dialog.WaitUntil(s_owner, IDS_WAIT_UPDATES, 10s, [&] {
        EXPECT_EQ(Shown(), nullptr);
        return true;
    }));
}

TEST_F(WaitDialogTest, CancelTellsTheOwnerOnceAndDisablesItself)
{
    CWaitDialog dialog;
    ASSERT_TRUE(dialog.Open(s_owner, IDS_WAIT_DISCONNECTIONS, true));
    const HWND window = dialog.GetWindow();
    const HWND cancel = GetDlgItem(window, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(cancel));
    EXPECT_FALSE(dialog.Open(s_owner, IDS_WAIT_UPDATES, false));   // one dialog at a time

    SendMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(cancel));
    SendMessageW(window, WM_COMMAND, IDCANCEL, 0);   // Escape, pressed again
    EXPECT_EQ(TakeCancelMessages(), 1);
    EXPECT_EQ(kMsgWaitCancel, 0x800Cu);   // what owners listen for
    EXPECT_TRUE(IsWindow(window));   // the owner decides what ends the wait

    dialog.Close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(s_owner));
}

TEST_F(WaitDialogTest, WithoutCancelEscapeTellsNobody)
{
    CWaitDialog dialog;
    ASSERT_TRUE(dialog.Open(s_owner, IDS_WAIT_UPDATES, false));
    SendMessageW(dialog.GetWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(TakeCancelMessages(), 0);
    EXPECT_NE(dialog.GetWindow(), nullptr);
}

TEST_F(WaitDialogTest, GermanDialogFitsItsTexts)
{
    CGermanResources german;
    if (!german.IsLoaded())
        GTEST_SKIP() << "no German resource library";
    CWaitDialog dialog;
    ASSERT_TRUE(dialog.Open(s_owner, IDS_WAIT_DISCONNECTIONS, true));
    EXPECT_EQ(ui_driver::ControlText(dialog.GetWindow(), IDCANCEL), L"Abbrechen");
    ui_driver::SaveScreenshot(L"wait-dialog-de");
    dialog.Close();
}

}  // namespace
