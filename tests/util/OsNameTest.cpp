#include "util/OsName.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(GetOsName, NeedsComOnTheCallingThread)
{
    std::wstring name = L"stale";
    EXPECT_EQ(GetOsName(name), CO_E_NOTINITIALIZED);
    EXPECT_TRUE(name.empty());
}

class OsNameTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { ::CoUninitialize(); }
};

TEST_F(OsNameTest, JoinsCaptionServicePackAndArchitecture)
{
    std::wstring name;
    ASSERT_EQ(GetOsName(name), S_OK);
    // Wine presents itself as Windows 7 with its service pack, 64-bit.
    EXPECT_TRUE(std::regex_match(name, std::wregex(L"Microsoft Windows 7 \\S.*\\S Service Pack 1 \\(64-bit\\)")))
        << testing::PrintToString(name);
    EXPECT_LE(name.size(), 128u);
}

TEST_F(OsNameTest, WorksAgainOnceComSecurityIsSet)
{
    // The first call sets the process's COM security; the second meets
    // RPC_E_TOO_LATE and must carry on.
    std::wstring first;
    std::wstring second;
    ASSERT_EQ(GetOsName(first), S_OK);
    ASSERT_EQ(GetOsName(second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first.empty());
}

}  // namespace
