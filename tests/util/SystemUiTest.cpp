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

TEST(GetTaskDialogIndirect, IsTheCommonControlsFunctionEveryTime)
{
    const TaskDialogIndirectFunction taskDialog = GetTaskDialogIndirect();
    ASSERT_NE(taskDialog, nullptr);
    EXPECT_EQ(GetTaskDialogIndirect(), taskDialog);

    HMODULE module = nullptr;
    ASSERT_TRUE(::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     reinterpret_cast<const wchar_t*>(taskDialog), &module));
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(::GetModuleFileNameW(module, path, MAX_PATH), 0u);
    const std::wstring name = std::wstring(path).substr(std::wstring(path).find_last_of(L'\\') + 1);
    EXPECT_EQ(_wcsicmp(name.c_str(), L"comctl32.dll"), 0) << testing::PrintToString(std::wstring(path));
}

}  // namespace
