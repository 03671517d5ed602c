// The notification-area icon: what it sends to the shell, the retry of
// calls that fail for a passing reason, animation and blinking, balloons.

#include "ui/TrayIcon.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/resource.h"
#include "tests/ui/RecordingTrayIcon.h"

namespace {

// Each test gets a hidden popup window as the icon's owner, so the records sent to the shell carry
// a real window handle. RecordingTrayIcon keeps every shell call in calls, and its script can make
// chosen calls fail.
class TrayIconTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner = CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        icon.SetOwner(owner);
    }
    void TearDown() override
    {
        // The script is dropped first so a test's scripted failures cannot make the final delete
        // fail. The owner window is destroyed only after the icon is gone.
        icon.script = nullptr;
        icon.Remove();
        DestroyWindow(owner);
    }

    // Handles the thread's messages until done holds (at most 5 s).
    static bool PumpUntil(const std::function<bool()>& done)
    {
        const ULONGLONG end = GetTickCount64() + 5000;
        // done is tested before each pass, so a condition that already holds returns at once. Each
        // pass dispatches every waiting message, including the timer ticks that drive animation,
        // then waits up to 20 ms for new input.
        while (!done() && GetTickCount64() < end) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        // Tested once more after the deadline, so a condition met during the last pass still
        // counts.
        return done();
    }

    HWND owner = nullptr;
    RecordingTrayIcon icon;
};

TEST_F(TrayIconTest, FirstUpdateAddsLaterOnesModifyWithTheTooltipCutTo127Characters)
{
    // 200 characters are more than the record's tooltip buffer holds; only the first 127 survive,
    // leaving room for the terminator.
    const std::wstring tooltip(200, L'x');
    icon.SetTooltip(tooltip);
    icon.SetIcons({IDI_TRAY_ONLINE});
    ASSERT_TRUE(icon.Update());
    EXPECT_TRUE(icon.IsAdded());
    EXPECT_TRUE(icon.IsAllowed());
    ASSERT_TRUE(icon.Update());

    ASSERT_EQ(icon.calls.size(), 2u);
    EXPECT_EQ(icon.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(icon.calls[1].message, static_cast<DWORD>(NIM_MODIFY));
    const NOTIFYICONDATAW& data = icon.calls[0].data;
    // The Windows 2000 form of the record: it ends before the balloon's GUID.
    EXPECT_EQ(data.cbSize, offsetof(NOTIFYICONDATAW, guidItem));
    EXPECT_EQ(data.uID, 100u);
    EXPECT_EQ(data.hWnd, owner);
    EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    // A registered message has one value for the same name, so the test gets the icon's callback
    // message by registering the name again.
    EXPECT_EQ(data.uCallbackMessage, RegisterWindowMessageW(L"TaskbarNotify"));
    EXPECT_NE(data.hIcon, nullptr);
    EXPECT_EQ(std::wstring(data.szTip), tooltip.substr(0, 127));
}

TEST_F(TrayIconTest, RemoveDeletesTheIconAndForbidsBalloonsUntilTheNextUpdate)
{
    icon.SetIcons({IDI_TRAY_ONLINE});
    ASSERT_TRUE(icon.Update());
    icon.Remove();
    EXPECT_FALSE(icon.IsAdded());
    EXPECT_FALSE(icon.IsAllowed());
    EXPECT_EQ(icon.Count(NIM_DELETE), 1u);

    // After Remove, none of these reach the shell: calls stays at the add and the delete, 2 in
    // all, and no animation starts.
    icon.ShowBalloon(L"title", L"text");
    icon.StartAnimation();
    icon.StartBlinking();
    EXPECT_EQ(icon.calls.size(), 2u);
    EXPECT_FALSE(icon.IsAnimating());

    ASSERT_TRUE(icon.Update());
    EXPECT_EQ(icon.calls.back().message, static_cast<DWORD>(NIM_ADD));
}

TEST_F(TrayIconTest, RecreateAddsTheIconAgainWithItsFrameAndTooltip)
{
    icon.SetTooltip(L"Quorvex - V1");
    icon.SetIcons({IDI_TRAY_OFFLINE, IDI_TRAY_ONLINE});
    ASSERT_TRUE(icon.Update());
    icon.calls.clear();
    // Recreate sends a delete and then an add whose record carries the stored tooltip and the
    // current frame's icon, so nothing set earlier has to be set again.
    ASSERT_TRUE(icon.Recreate());
    ASSERT_EQ(icon.calls.size(), 2u);
    EXPECT_EQ(icon.calls[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(icon.calls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(std::wstring(icon.calls[1].data.szTip), L"Quorvex - V1");
    EXPECT_EQ(icon.calls[1].data.hIcon, icon.CurrentIcon());
    EXPECT_TRUE(icon.IsAdded());
}

// One scripted failure pattern. calls counts every shell call, the probing modifies included.
struct RetryCase {
    const char* name;
    DWORD message;         // the call that fails
    DWORD error;           // with this last error
    int failures;          // that many times (then it succeeds)
    bool probeAnswer;      // what the "modify" test answers
    bool expected;
    std::size_t calls;     // shell calls made in all
};

class TrayIconRetryTest : public TrayIconTest, public testing::WithParamInterface<RetryCase> {};

TEST_P(TrayIconRetryTest, FailingCallsAreRetriedOnlyForPassingReasons)
{
    const RetryCase& c = GetParam();
    icon.SetIcons({IDI_TRAY_ONLINE});
    // A delete needs an added icon. The add is made first with passToShell cleared, and its record
    // is dropped so that only the delete's calls are counted.
    if (c.message == NIM_DELETE) {
        icon.passToShell = false;
        ASSERT_TRUE(icon.Update());
        icon.calls.clear();
    }
    int failures = c.failures;
    // Every modify is taken as the probe and answers probeAnswer. The case's message fails
    // failures times with the given error and then succeeds. Any other call succeeds.
    icon.script = [&](DWORD message, DWORD& error) {
        if (message == NIM_MODIFY)
            return c.probeAnswer;
        if (message == c.message && failures > 0) {
            --failures;
            error = c.error;
            return false;
        }
        return true;
    };
    bool result = false;
    if (c.message == NIM_DELETE) {
        icon.Remove();
        // The delete's outcome is read from IsAdded rather than from a return value.
        result = !icon.IsAdded();
    } else {
        result = icon.Update();
        EXPECT_EQ(icon.IsAdded(), c.expected);
        EXPECT_EQ(icon.IsAllowed(), c.expected);
    }
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(icon.calls.size(), c.calls);
    icon.script = nullptr;
    icon.passToShell = false;
}

// Worked counts. AddTimesOutTwice: failed add, probe says absent, failed add, probe, successful
// add, 5 calls. AddFailsWithoutError: add, probe, add, 3 calls. AddDoneAllTheSame: the probe
// answers true after the first failure, 2 calls. A refused add or delete stops after 1 call.
// DeleteDoneAllTheSame: failed delete, then a probe that fails, 2 calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayIconRetryTest,
    testing::Values(
        // Busy taskbar: the add is tried again after the test "modify" says it is not there.
        RetryCase{"AddTimesOutTwice", NIM_ADD, ERROR_TIMEOUT, 2, false, true, 5},
        RetryCase{"AddFailsWithoutError", NIM_ADD, 0, 1, false, true, 3},
        // The add went through all the same: the icon can be modified.
        RetryCase{"AddDoneAllTheSame", NIM_ADD, ERROR_TIMEOUT, 1, true, true, 2},
        // A real refusal is not retried, and nothing changes.
        RetryCase{"AddRefused", NIM_ADD, ERROR_ACCESS_DENIED, 1, false, false, 1},
        // The icon is gone already when it cannot be modified.
        RetryCase{"DeleteDoneAllTheSame", NIM_DELETE, ERROR_TIMEOUT, 1, false, true, 2},
        RetryCase{"DeleteRefused", NIM_DELETE, ERROR_ACCESS_DENIED, 1, true, false, 1}),
    [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

TEST_F(TrayIconTest, RetryGivesUpAfter120Retries)
{
    icon.SetIcons({IDI_TRAY_ONLINE});
    icon.passToShell = false;
    ASSERT_TRUE(icon.Update());
    icon.calls.clear();
    // Every call fails with no error set, which still counts as a passing reason and is retried.
    icon.script = [](DWORD, DWORD& error) {
        error = 0;
        return false;
    };
    // Balloons are modified: no test call in between; 121 calls in all.
    EXPECT_FALSE(icon.ShowBalloon(L"t", L"x", 30, NIIF_INFO));
    EXPECT_EQ(icon.calls.size(), 121u);
}

// Frames advance only while messages are pumped. Reaching 1 and then 0 again takes at least two
// modifies. Stopping in the middle of a cycle puts frame 0 back and sends it to the shell.
TEST_F(TrayIconTest, AnimationCyclesThroughTheFramesAndStopsOnFrameZero)
{
    icon.SetIcons({IDI_TRAY_OFFLINE, IDI_TRAY_ONLINE});
    ASSERT_TRUE(icon.Update());
    icon.StartAnimation();
    ASSERT_TRUE(icon.IsAnimating());
    ASSERT_TRUE(PumpUntil([&] { return icon.GetCurrentFrame() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return icon.GetCurrentFrame() == 0; }));
    EXPECT_GE(icon.Count(NIM_MODIFY), 2u);

    ASSERT_TRUE(PumpUntil([&] { return icon.GetCurrentFrame() == 1; }));
    icon.StopAnimation();
    EXPECT_FALSE(icon.IsAnimating());
    EXPECT_EQ(icon.GetCurrentFrame(), 0u);
    EXPECT_EQ(icon.calls.back().data.hIcon, icon.CurrentIcon());
}

// Blinking makes two frames, the state icon and a blank one. Changing the state icon while
// blinking replaces frame 0 and keeps the blank frame. Stopping drops the blank frame and sends
// frame 0 again.
TEST_F(TrayIconTest, BlinkingAlternatesWithABlankFrameAndKeepsItWhenTheIconChanges)
{
    icon.SetIcons({IDI_TRAY_ONLINE});
    ASSERT_TRUE(icon.Update());
    const HICON online = icon.CurrentIcon();
    icon.StartBlinking();
    ASSERT_TRUE(icon.IsBlinking());
    EXPECT_EQ(icon.GetFrameCount(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return icon.GetCurrentFrame() == 1; }));
    const HICON blank = icon.CurrentIcon();
    EXPECT_NE(blank, nullptr);
    EXPECT_NE(blank, online);

    // A new state icon replaces frame 0 only.
    icon.SetIcons({IDI_TRAY_FAILED});
    EXPECT_EQ(icon.GetFrameCount(), 2u);

    icon.StopAnimation();
    EXPECT_FALSE(icon.IsBlinking());
    EXPECT_EQ(icon.GetFrameCount(), 1u);
    EXPECT_EQ(icon.calls.back().data.hIcon, icon.CurrentIcon());
}

TEST_F(TrayIconTest, BalloonsCarryTheirTextsAndOnlyTheErrorBalloonAHelpAnchor)
{
    icon.SetIcons({IDI_TRAY_ONLINE});
    ASSERT_TRUE(icon.Update());
    // The error balloon keeps its help anchor, 12. Its timeout is given in seconds and sent in
    // milliseconds, so 90 becomes 90000.
    icon.ShowErrorBalloon(L"Host not found", L"An error has occurred", 12, 90);
    EXPECT_EQ(icon.GetBalloonHelpAnchor(), 12);
    const NOTIFYICONDATAW& error = icon.calls.back().data;
    EXPECT_EQ(icon.calls.back().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_TRUE(error.uFlags & NIF_INFO);
    EXPECT_EQ(std::wstring(error.szInfoTitle), L"Host not found");
    EXPECT_EQ(error.uTimeout, 90000u);

    // A plain balloon resets the anchor to 0. Its 300-character text is cut to 255, leaving room
    // for the terminator, and it uses a 30 s timeout and the info icon when none is given.
    icon.ShowBalloon(L"LAN", std::wstring(300, L'y'));
    EXPECT_EQ(icon.GetBalloonHelpAnchor(), 0);
    const NOTIFYICONDATAW& info = icon.calls.back().data;
    EXPECT_EQ(std::wstring(info.szInfo), std::wstring(255, L'y'));
    EXPECT_EQ(info.uTimeout, 30000u);
    EXPECT_EQ(info.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
}

}  // namespace
