#include "util/UserRights.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr wchar_t kNotAdminVariable[] = L"QX_TEST_NOT_ADMIN";

// Clears the variable and the override for the test and puts back whatever
// the test run was started with.
class UserRightsTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t value[64];
        DWORD length = ::GetEnvironmentVariableW(kNotAdminVariable, value, 64);
        if (length > 0 && length < 64)
            m_savedVariable = std::wstring(value, length);
        ::SetEnvironmentVariableW(kNotAdminVariable, nullptr);
        SetNotAdminOverride(false);
    }

    void TearDown() override
    {
        SetNotAdminOverride(false);
        ::SetEnvironmentVariableW(kNotAdminVariable,
                                  m_savedVariable ? m_savedVariable->c_str() : nullptr);
    }

private:
    std::optional<std::wstring> m_savedVariable;
};

TEST_F(UserRightsTest, AgreesWithTheShellWithoutOverride)
{
    // The shell asks the same question its own way.
    EXPECT_EQ(IsUserAdmin(), ::IsUserAnAdmin() != FALSE);
}

TEST_F(UserRightsTest, OverrideRemovesTheRightUntilCleared)
{
    ASSERT_TRUE(IsUserAdmin()) << "the test prefix is expected to run as administrator";
    SetNotAdminOverride(true);
    EXPECT_FALSE(IsUserAdmin());
    SetNotAdminOverride(false);
    EXPECT_TRUE(IsUserAdmin());
}

TEST_F(UserRightsTest, EnvironmentVariableRemovesTheRightOnlyWhenOne)
{
    ASSERT_TRUE(IsUserAdmin()) << "the test prefix is expected to run as administrator";
    const struct {
        const wchar_t* value;
        bool admin;
    } cases[] = {
        {L"1", false},
        {L"0", true},
        {L"", true},
        {L"11", true},
        {L"yes", true},
    };
    for (const auto& c : cases) {
        ::SetEnvironmentVariableW(kNotAdminVariable, c.value);
        EXPECT_EQ(IsUserAdmin(), c.admin) << "QX_TEST_NOT_ADMIN=" << testing::PrintToString(std::wstring(c.value));
    }
}

}  // namespace
