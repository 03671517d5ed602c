/*
 * Tests CQxOptions: a default-constructed object against its field table, the table's shape and
 * flags, and ApplyBounds through two parameterised suites. Each BoundsCase or ProxyCase row sets a
 * few members, calls ApplyBounds and compares the results, and the row's name becomes the test
 * name through the lambda given to INSTANTIATE_TEST_SUITE_P.
 */
#include "core/QxOptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Options, DefaultsComeFromTheTable)
{
    const CQxOptions options;
    EXPECT_EQ(options.autoDetectConnection, 1u);
    EXPECT_EQ(options.timeout, 30u);
    EXPECT_EQ(options.inRowDelay, 25u);
    EXPECT_EQ(options.failureDelay, 60u);
    EXPECT_EQ(options.failureAttempts, 10u);
    EXPECT_EQ(options.proxyPort, 1080u);
    EXPECT_EQ(options.enabled, 1u);
    EXPECT_EQ(options.startup, 1u);
    EXPECT_EQ(options.global, 0u);
    EXPECT_TRUE(options.proxyServer.empty());
    // Every number in the table is a member set to the table's default.
    for (const CQxOptions::Field& field : CQxOptions::Fields()) {
        if (field.kind == CQxOptions::Kind::Number) {
            // field.number is a pointer to member, so options.*field.number reads that member of
            // this object.
            EXPECT_EQ(options.*field.number, field.defaultValue) << testing::PrintToString(std::wstring(field.name));
        }
    }
}

TEST(Options, TableListsEveryValueOnceWithItsKind)
{
    std::set<std::wstring> names;
    for (const CQxOptions::Field& field : CQxOptions::Fields()) {
        // set::insert gives false in .second for a name already present, which flags a duplicate.
        EXPECT_TRUE(names.insert(field.name).second) << "twice: " << testing::PrintToString(std::wstring(field.name));
        const bool isNumber = field.kind == CQxOptions::Kind::Number;
        // Each field has exactly one member pointer, matching its kind: number for Number, text
        // for every other kind, Password included.
        EXPECT_EQ(isNumber, field.number != nullptr);
        EXPECT_EQ(!isNumber, field.text != nullptr);
    }
    EXPECT_EQ(names.size(), 40u);
    EXPECT_EQ(std::wstring(CQxOptions::Fields().front().name), L"HideUnusedServices");
    EXPECT_EQ(std::wstring(CQxOptions::Fields().back().name), L"Global");
    EXPECT_EQ(CQxOptions::FindField(L"proxypassword")->kind, CQxOptions::Kind::Password);
    // flags are compared with ==, so each of these fields carries that single flag and no other.
    EXPECT_EQ(CQxOptions::FindField(L"Enabled")->flags, CQxOptions::kNotSaved);
    EXPECT_EQ(CQxOptions::FindField(L"Global")->flags, CQxOptions::kMachineWide);
    EXPECT_EQ(CQxOptions::FindField(L"StealthMode")->flags, CQxOptions::kSkippable);
    EXPECT_EQ(CQxOptions::FindField(L"CloseAfterUpdate")->flags, CQxOptions::kSkippable);
    EXPECT_EQ(CQxOptions::FindField(L"NoSuchOption"), nullptr);
}

struct BoundsCase {
    const char* name;
    std::uint32_t inRowDelay, updateAgainInRow, failureAttempts;
    std::uint32_t expectedInRowDelay, expectedUpdateAgainInRow, expectedFailureAttempts;
};

// gtest calls PrintTo to show a parameter in failure output, so a case prints as its name rather
// than raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Rows are name, inputs inRowDelay, updateAgainInRow and failureAttempts, then the three expected
// values. 400 comes out as 365 and 1500 as 999, while 365 and 999 are kept, so both upper bounds
// are inclusive; an inRowDelay of 0 also clears updateAgainInRow.
const BoundsCase kBoundsCases[] = {
    {"in_range_unchanged", 25, 1, 10, 25, 1, 10},
    {"in_row_delay_0_switches_in_row_off", 0, 1, 10, 0, 0, 10},
    {"in_row_delay_400_is_365", 400, 1, 10, 365, 1, 10},
    {"in_row_delay_365_kept", 365, 1, 10, 365, 1, 10},
    {"failure_attempts_1500_is_999", 25, 1, 1500, 25, 1, 999},
    {"failure_attempts_999_kept", 25, 1, 999, 25, 1, 999},
};

class NumberBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(NumberBounds, Apply)
{
    const BoundsCase& c = GetParam();
    CQxOptions options;
    options.inRowDelay = c.inRowDelay;
    options.updateAgainInRow = c.updateAgainInRow;
    options.failureAttempts = c.failureAttempts;
    options.ApplyBounds();
    EXPECT_EQ(options.inRowDelay, c.expectedInRowDelay);
    EXPECT_EQ(options.updateAgainInRow, c.expectedUpdateAgainInRow);
    EXPECT_EQ(options.failureAttempts, c.expectedFailureAttempts);
}

// gtest needs test names made only of letters, digits and underscores, hence the underscores in
// each case name.
INSTANTIATE_TEST_SUITE_P(Options, NumberBounds, testing::ValuesIn(kBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProxyCase {
    const char* name;
    std::uint32_t type, port;
    const wchar_t *server, *user, *password;
    std::uint32_t expectedType;
    const wchar_t *expectedUser, *expectedPassword;
};

void PrintTo(const ProxyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Rows are type, port, server, user, password, then expected type, user and password. Type 2
// missing either credential drops to 1 and clears both; a missing server or port, or type 7, gives
// 0 and leaves the credentials untouched.
const ProxyCase kProxyCases[] = {
    {"login_complete_kept", 2, 1080, L"proxy", L"u", L"p", 2, L"u", L"p"},
    {"login_without_password_falls_back", 2, 1080, L"proxy", L"u", L"", 1, L"", L""},
    {"login_without_user_falls_back", 2, 1080, L"proxy", L"", L"p", 1, L"", L""},
    {"anonymous_keeps_credentials", 1, 1080, L"proxy", L"u", L"p", 1, L"u", L"p"},
    {"no_server_is_none", 1, 1080, L"", L"", L"", 0, L"", L""},
    {"no_port_is_none", 2, 0, L"proxy", L"u", L"p", 0, L"u", L"p"},
    {"unknown_type_is_none", 7, 1080, L"proxy", L"u", L"p", 0, L"u", L"p"},
};

class ProxyBounds : public testing::TestWithParam<ProxyCase> {};

TEST_P(ProxyBounds, Apply)
{
    const ProxyCase& c = GetParam();
    CQxOptions options;
    options.proxyType = c.type;
    options.proxyPort = c.port;
    options.proxyServer = c.server;
    options.proxyUserName = c.user;
    options.proxyPassword = c.password;
    options.ApplyBounds();
    EXPECT_EQ(options.proxyType, c.expectedType);
    EXPECT_EQ(options.proxyUserName, c.expectedUser);
    EXPECT_EQ(options.proxyPassword, c.expectedPassword);
}

INSTANTIATE_TEST_SUITE_P(Options, ProxyBounds, testing::ValuesIn(kProxyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
