#include "util/SystemUi.h"

#include "util/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ControlPanelParameters, NameTheAppletAndTheTab)
{
    EXPECT_EQ(ControlPanelParameters(L"inetcpl.cpl", 4), L"shell32.dll,Control_RunDLL \"inetcpl.cpl\",,4");
    EXPECT_EQ(ControlPanelParameters(L"C:\\x y\\a.cpl", 0), L"shell32.dll,Control_RunDLL \"C:\\x y\\a.cpl\",,0");
}

std::wstring ReadClipboardText(HWND owner)
{
    if (!::OpenClipboard(owner))
        return L"<cannot open>";
    std::wstring text = L"<no text>";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

TEST(SetClipboardText, PutsUnicodeTextAndClosesTheClipboard)
{
    UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(owner);
    const std::wstring text = L"Gr\u00FC\u00DFe \u2713 203.0.113.7\r\nsecond line";
    ASSERT_TRUE(::OpenClipboard(owner.get()));
    ASSERT_TRUE(SetClipboardText(text)) << ::GetLastError();
    EXPECT_EQ(::GetOpenClipboardWindow(), nullptr);
    EXPECT_EQ(ReadClipboardText(owner.get()), text);
}

TEST(SetClipboardText, FailsWhenTheCallerDidNotOpenIt)
{
    EXPECT_FALSE(SetClipboardText(L"x"));
}

TEST(TaskDialogIndirect, IsFoundAndShowsADialog)
{
    TaskDialogIndirectFunction taskDialog = GetTaskDialogIndirect();
    ASSERT_NE(taskDialog, nullptr);

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.pszWindowTitle = L"Quorvex";
    config.pszContent = L"Closes itself";
    config.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
    config.pfCallback = [](HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) -> HRESULT {
        if (notification == TDN_CREATED)
            ::PostMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
        return S_OK;
    };
    int button = 0;
    ASSERT_EQ(taskDialog(&config, &button, nullptr, nullptr), S_OK);
    EXPECT_EQ(button, IDCANCEL);
}

}  // namespace
