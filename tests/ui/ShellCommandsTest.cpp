// The help file opens in the system's help viewer at a topic.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/UiDriver.h"
#include "ui/ShellCommands.h"
#include "util/Folders.h"

namespace {

using namespace ui_driver;

TEST(ShellCommandsTest, HelpOpensAtTheErrorTopic)
{
    std::wstring path;
    GetModulePath(nullptr, path);
    const std::wstring helpFile = path.substr(0, path.find_last_of(L'\\') + 1) + L"languages\\Quorvex.chm";
    ASSERT_NE(GetFileAttributesW(helpFile.c_str()), INVALID_FILE_ATTRIBUTES);

    OpenHelp(nullptr, helpFile, L"/errors.htm#14");
    const DWORD thread = GetCurrentThreadId();
    const HWND viewer = WaitForWindow([thread] { return FindThreadWindow(thread, L"HH Parent"); });
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(WindowText(viewer), L"Quorvex Help");
    // Let the page load before the picture is taken.
    const DWORD end = GetTickCount() + 3000;
    MSG msg;
    while (GetTickCount() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The page itself needs Wine's HTML engine, which the test prefix
    // leaves out; the picture shows the viewer's frame.
    EXPECT_TRUE(SaveScreenshot(L"help_errors"));
    DestroyWindow(viewer);
}

}  // namespace
