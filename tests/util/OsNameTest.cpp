#include "util/OsName.h"

#include <objbase.h>

#include <gtest/gtest.h>

namespace {

TEST(ComposeOsName, JoinsCaptionServicePackAndArchitecture)
{
    const std::wstring longServicePack(200, L'x');
    const struct {
        const char* what;
        const wchar_t* caption;
        const wchar_t* servicePack;
        const wchar_t* architecture;
        std::wstring expected;
    } cases[] = {
        {"all three", L"Microsoft Windows 7 Professional", L"Service Pack 1", L"64-bit",
         L"Microsoft Windows 7 Professional Service Pack 1 (64-bit)"},
        {"trailing blanks of the caption go", L"Microsoft Windows 10 Pro  ", L"", L"64-bit",
         L"Microsoft Windows 10 Pro (64-bit)"},
        {"no service pack", L"Microsoft Windows 11 Home", L"", L"64-bit", L"Microsoft Windows 11 Home (64-bit)"},
        {"no architecture", L"Microsoft Windows XP Professional", L"Service Pack 3", L"",
         L"Microsoft Windows XP Professional Service Pack 3"},
        {"caption only", L"Windows", L"", L"", L"Windows"},
        {"nothing at all", L"", L"", L"", L""},
        {"cut to 128 characters", L"Microsoft Windows Server", longServicePack.c_str(), L"64-bit",
         L"Microsoft Windows Server " + std::wstring(103, L'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComposeOsName(c.caption, c.servicePack, c.architecture), c.expected);
    }
}

TEST(GetOsName, NeedsComOnTheCallingThreadAndLeavesNoStaleName)
{
    std::wstring name = L"stale";
    EXPECT_EQ(GetOsName(name), CO_E_NOTINITIALIZED);
    EXPECT_TRUE(name.empty());
}

TEST(GetOsName, WorksAgainOnceComSecurityIsSet)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // The first call sets the process's COM security; the second meets
    // RPC_E_TOO_LATE and must carry on.
    std::wstring first;
    std::wstring second;
    EXPECT_EQ(GetOsName(first), S_OK);
    EXPECT_EQ(GetOsName(second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first.empty());
    ::CoUninitialize();
}

}  // namespace
