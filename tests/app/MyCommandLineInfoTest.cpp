/*
 * Tests the command-line parser from a table of cases, each giving the arguments and whether the
 * process is an administrator. Each case checks the five flags, the notification code and that no
 * file name was taken. Two further tests cover switches kept as unknown and plain arguments taken
 * as the file name.
 */
#include "app/MyCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The defaulted == lets one EXPECT_EQ compare all five flags, and the operator<< below prints them
// when it fails.
struct Flags {
    bool skip, disconnect, close, debug, recover;
    bool operator==(const Flags&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Flags& f)
{
    return out << "skip=" << f.skip << " disconnect=" << f.disconnect << " close=" << f.close
               << " debug=" << f.debug << " recover=" << f.recover;
}

Flags FlagsOf(const CMyCommandLineInfo& info)
{
    return {info.skip, info.disconnect, info.close, info.debug, info.recover};
}

struct SwitchCase {
    const char* name;
    std::vector<std::wstring> arguments;
    bool admin;
    Flags flags;
    unsigned code;
};

// Makes gtest print just the case name for a failing parameter.
void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.name;
}

// Switches match with / or - in any case and by the start of a word: /d is disconnect but /de is
// debug. /closer or a bare / matches nothing, and recover needs an administrator.
const SwitchCase kSwitchCases[] = {
    {"nothing", {}, true, {}, 1},
    {"c_is_close", {L"/c"}, false, {false, false, true, false, false}, 2},
    {"close_in_full", {L"/close"}, false, {false, false, true, false, false}, 2},
    {"dash_and_upper_case", {L"-CLOSE"}, false, {false, false, true, false, false}, 2},
    {"d_is_disconnect", {L"/d"}, false, {false, true, false, false, false}, 10002},
    {"de_is_debug", {L"/de"}, false, {false, false, false, true, false}, 1},
    {"s_is_skip", {L"/s"}, false, {true, false, false, false, false}, 1},
    {"disconnect_and_close", {L"/disconnect", L"/c"}, false, {false, true, true, false, false}, 10001},
    {"r_from_admin_is_recover", {L"/r"}, true, {false, false, false, false, true}, 1},
    {"recover_from_non_admin_ignored", {L"/recover"}, false, {}, 1},
    {"longer_than_word_matches_nothing", {L"/closer"}, true, {}, 1},
    {"empty_switch_matches_nothing", {L"/"}, true, {}, 1},
    {"every_switch", {L"-skip", L"/dis", L"/clo", L"/deb", L"/rec"}, true, {true, true, true, true, true}, 10001},
};

class SwitchParsing : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchParsing, SetsFlagsAndNotificationCode)
{
    const SwitchCase& c = GetParam();
    CMyCommandLineInfo info(c.admin);
    info.ParseArguments(c.arguments);
    EXPECT_EQ(FlagsOf(info), c.flags);
    EXPECT_EQ(info.NotificationCode(), c.code);
    EXPECT_TRUE(info.fileName.empty());
}

// The case name becomes the test name, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CommandLine, SwitchParsing, testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, UnknownSwitchesAreKeptAndChangeNothing)
{
    CMyCommandLineInfo info(false);
    info.ParseArguments({L"/recover", L"/Embedding", L"-x"});
    EXPECT_EQ(FlagsOf(info), Flags{});
    EXPECT_EQ(info.unknownSwitches, (std::vector<std::wstring>{L"recover", L"Embedding", L"x"}));
}

TEST(CommandLine, LastPlainArgumentIsTheFileName)
{
    CMyCommandLineInfo info(false);
    info.ParseArguments({L"first.qcf", L"/skip", L"C:\\dir\\second.dns"});
    EXPECT_TRUE(info.skip);
    EXPECT_EQ(info.fileName, L"C:\\dir\\second.dns");
}

}  // namespace
