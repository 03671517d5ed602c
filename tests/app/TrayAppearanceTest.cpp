/*
 * Tests DescribeTrayIcon, which turns a TrayState into a tooltip string id, the arguments that
 * fill it, and the icons to show. Six named, parameterised cases cover the disabled, offline and
 * online states in their long and short tooltip forms. A separate test checks how AddressSummary
 * shortens an address list.
 */
#include "app/TrayAppearance.h"

#include <gtest/gtest.h>

#include "core/resource.h"

namespace {

// Both version strings are fixed, and only an online state gets the two addresses, so every
// offline case has an empty list.
TrayState State(bool enabled, bool online, bool failures, bool longTips)
{
    TrayState state;
    state.enabled = enabled;
    state.online = online;
    state.failures = failures;
    state.longTooltips = longTips;
    state.longVersion = L"1.00 (Build 0.1)";
    state.shortVersion = L"1.00.0.1";
    if (online)
        state.addresses = {L"203.0.113.7", L"198.51.100.2"};
    return state;
}

// Literal arguments carry 0 and their text; the resource arguments in the cases carry a string id
// and empty text.
const TrayText kLong{0, L"1.00 (Build 0.1)"};
const TrayText kShort{0, L"1.00.0.1"};
// The first address followed by ", ..." because a second one exists, which is what AddressSummary
// produces.
const TrayText kAddresses{0, L"203.0.113.7, ..."};

struct Case {
    const char* name;
    TrayState state;
    unsigned tooltipId;
    std::vector<TrayText> arguments;
    std::vector<unsigned> icons;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Disabled shows one icon whatever the other flags say, offline lists two icons, and online shows
// the failure icon when failures is set.
const Case kCases[] = {
    {"disabled_long", State(false, true, true, true), IDS_TIP_STATUS,
     {kLong, {IDS_STATUS_DISABLED, {}}}, {IDI_TRAY_DISABLED}},
    {"disabled_short", State(false, false, false, false), IDS_TIP_SHORT,
     {kShort, {IDS_STATUS_DISABLED, {}}}, {IDI_TRAY_DISABLED}},
    {"offline_long", State(true, false, false, true), IDS_TIP_STATUS,
     {kLong, {IDS_STATUS_OFFLINE, {}}}, {IDI_TRAY_OFFLINE, IDI_TRAY_ONLINE}},
    {"offline_short", State(true, false, true, false), IDS_TIP_SHORT_VERSION,
     {kShort}, {IDI_TRAY_OFFLINE, IDI_TRAY_ONLINE}},
    {"online_long", State(true, true, false, true), IDS_TIP_ONLINE,
     {kLong, kAddresses, {IDS_STATUS_ONLINE, {}}}, {IDI_TRAY_ONLINE}},
    {"online_short_with_failures", State(true, true, true, false), IDS_TIP_SHORT,
     {kShort, kAddresses}, {IDI_TRAY_FAILED}},
};

class TrayIconStates : public testing::TestWithParam<Case> {};

TEST_P(TrayIconStates, Describe)
{
    const Case& c = GetParam();
    const TrayAppearance appearance = DescribeTrayIcon(c.state);
    EXPECT_EQ(appearance.tooltipId, c.tooltipId);
    EXPECT_EQ(appearance.arguments, c.arguments);
    EXPECT_EQ(appearance.icons, c.icons);
}

INSTANTIATE_TEST_SUITE_P(Tray, TrayIconStates, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tray, AddressSummaryMarksFurtherAddresses)
{
    EXPECT_EQ(AddressSummary({}), L"");
    EXPECT_EQ(AddressSummary({L"203.0.113.7"}), L"203.0.113.7");
    EXPECT_EQ(AddressSummary({L"203.0.113.7", L"198.51.100.2", L"192.0.2.1"}), L"203.0.113.7, ...");
}

}  // namespace
