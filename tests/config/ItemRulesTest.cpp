/*
 * Tests the pure functions in item_rules. These cover the status table and its short words, how a
 * worker's return value becomes a status and a hold flag, connection patterns and the three
 * binding modes, when a hold expires, the choice of address and port, when an item must be sent
 * again, statistics counting with saturation and availability, and which item names are valid.
 * Binding and Statistics are passed by reference and changed in place, so the checks inside each
 * test depend on the order of the calls.
 */
#include "config/ItemRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace item_rules;

namespace {

TEST(ItemRulesStatus, TableRowsAndShortWords)
{
    struct Row {
        int status;
        unsigned textId;
        int icon;
        int anchor;
        unsigned shortId;
    };
    // Each row pins one status's table values: text id, icon class, help anchor and short word id.
    const Row rows[] = {
        {0, 118, 0, 0, 136},  {1, 131, 3, 2, 134},  {6, 123, 3, 0, 134},  {7, 211, 3, 8, 134},
        {13, 397, 3, 14, 134}, {21, 405, 3, 22, 134}, {22, 121, 3, 23, 134}, {23, 129, 3, 24, 134},
        {24, 158, 4, 0, 158}, {25, 119, 1, 0, 135}, {26, 120, 2, 0, 135},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        const StatusInfo& info = GetStatusInfo(row.status);
        EXPECT_EQ(info.textId, row.textId);
        EXPECT_EQ(info.iconClass, row.icon);
        EXPECT_EQ(info.helpAnchor, row.anchor);
        EXPECT_EQ(GetShortStatusId(row.status), row.shortId);
    }
    // Every failure has a distinct text; nothing outside the table reads past it.
    for (int status = 1; status <= 23; ++status) {
        EXPECT_TRUE(IsFailure(status));
        EXPECT_EQ(GetStatusInfo(status).iconClass, 3);
        for (int other = 1; other < status; ++other)
            EXPECT_NE(GetStatusInfo(status).textId, GetStatusInfo(other).textId);
    }
    EXPECT_FALSE(IsFailure(0));
    EXPECT_FALSE(IsFailure(24));
    EXPECT_EQ(GetStatusInfo(-1).textId, 118u);
    EXPECT_EQ(GetStatusInfo(27).textId, 118u);
}

// A negative result sets hold. Its magnitude is kept as the status only for a failure such as 13
// or 23. Positive 4, 24 and 26 are kept without hold. Any other value becomes 22, including 0, 25,
// 27, -24 and INT_MIN, whose negation would overflow int.
TEST(ItemRulesStatus, WorkerResults)
{
    struct Case {
        int result;
        int status;
        bool hold;
    } cases[] = {
        {26, 26, false}, {4, 4, false}, {24, 24, false}, {-13, 13, true}, {-23, 23, true},
        {0, 22, false}, {25, 22, false}, {27, 22, false}, {-24, 22, true}, {-26, 22, true},
        {std::numeric_limits<int>::min(), 22, true}, {std::numeric_limits<int>::max(), 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const Result result = InterpretResult(c.result);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.hold, c.hold);
    }
}

// An empty pattern matches any connection. "*vpn" matches any VPN and "!vpn" matches any non-VPN,
// with either keyword in any case. Any other pattern must equal the whole connection name,
// ignoring case, so "LAN" does not match "LAN 2". A non-VPN connection that is literally named
// "*vpn" does not match "*vpn".
TEST(ItemRulesBinding, Patterns)
{
    struct Case {
        const wchar_t* pattern;
        const wchar_t* connection;
        bool vpn;
        bool matches;
    } cases[] = {
        {L"", L"LAN", false, true},        {L"", L"Work VPN", true, true},
        {L"*vpn", L"Work VPN", true, true}, {L"*vpn", L"LAN", false, false},
        {L"!vpn", L"LAN", false, true},    {L"!vpn", L"Work VPN", true, false},
        {L"*VPN", L"Work VPN", true, true}, {L"!VpN", L"Work VPN", true, false},
        {L"lan", L"LAN", false, true},     {L"LAN", L"LAN 2", false, false},
        {L"*vpn", L"*vpn", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << ", connection " << c.connection);
        EXPECT_EQ(PatternMatches(c.pattern, c.connection, c.vpn), c.matches);
    }
}

// In mode 0 the first match is stored in bound1. After that only the stored name matches, compared
// without case, until Release is given that same name and returns true.
TEST(ItemRulesBinding, ModeZeroBindsToTheFirstMatchUntilReleased)
{
    Binding binding{L"*vpn", L"", 0, {}, {}};
    EXPECT_FALSE(Matches(binding, L"LAN", false));
    EXPECT_TRUE(binding.bound1.empty());
    EXPECT_TRUE(Matches(binding, L"Work VPN", true));
    EXPECT_EQ(binding.bound1, L"Work VPN");
    // A second VPN matches the pattern but the item is bound already.
    EXPECT_FALSE(Matches(binding, L"Home VPN", true));
    EXPECT_TRUE(Matches(binding, L"work vpn", true));
    EXPECT_FALSE(Release(binding, L"Home VPN"));
    EXPECT_TRUE(Release(binding, L"WORK VPN"));
    EXPECT_TRUE(Matches(binding, L"Home VPN", true));
    EXPECT_EQ(binding.bound1, L"Home VPN");
}

// In mode 1, while bound1 is empty a connection may bind either pattern. Once bound1 is set, it
// alone decides the result.
TEST(ItemRulesBinding, ModeOneTriesTheSecondBindingAfterTheFirst)
{
    Binding binding{L"LAN", L"*vpn", 1, {}, {}};
    EXPECT_FALSE(Matches(binding, L"Modem", false));       // neither pattern
    EXPECT_TRUE(Matches(binding, L"Work VPN", true));      // second pattern
    EXPECT_EQ(binding.bound2, L"Work VPN");
    EXPECT_TRUE(Matches(binding, L"LAN", false));          // first still free
    EXPECT_EQ(binding.bound1, L"LAN");
    EXPECT_FALSE(Matches(binding, L"Other VPN", true));    // first bound, answers alone
    EXPECT_FALSE(Release(binding, L"LAN"));                // still bound to the VPN
    EXPECT_TRUE(Release(binding, L"Work VPN"));
}

// Mode 2 tries the second pattern first. When that pattern misses on a fresh binding, the empty
// first pattern accepts any connection into bound1.
TEST(ItemRulesBinding, ModeTwoTriesTheSecondBindingFirst)
{
    Binding binding{L"", L"LAN", 2, {}, {}};
    EXPECT_TRUE(Matches(binding, L"LAN", false));
    EXPECT_EQ(binding.bound2, L"LAN");
    EXPECT_TRUE(binding.bound1.empty());
    EXPECT_FALSE(Matches(binding, L"Modem", false));   // binding 2 set: it answers
    Binding other{L"", L"LAN", 2, {}, {}};
    EXPECT_TRUE(Matches(other, L"Modem", false));      // falls back to pattern 1 (any)
    EXPECT_EQ(other.bound1, L"Modem");
    EXPECT_TRUE(other.bound2.empty());
}

// An unknown mode never consults the second pattern, so bound2 stays empty.
TEST(ItemRulesBinding, UnknownSwitchModeActsAsModeZero)
{
    Binding binding{L"LAN", L"", 7, {}, {}};
    EXPECT_FALSE(Matches(binding, L"Modem", false));
    EXPECT_TRUE(binding.bound2.empty());
    EXPECT_TRUE(Matches(binding, L"LAN", false));
}

// A hold lasts 45 minutes for status 13 and 10 minutes for 16 and 18, and it ends at exactly the
// limit. A negative elapsed time never ends a hold. Statuses 4 and 22 never expire. The int64
// maximum must not overflow.
TEST(ItemRulesHold, Expiry)
{
    struct Case {
        int status;
        int64_t seconds;
        bool expired;
    } cases[] = {
        {13, 45 * 60, true},      {13, 45 * 60 - 1, false}, {13, 44 * 60 + 59, false},
        {16, 10 * 60, true},      {16, 599, false},         {18, 10 * 60, true},
        {18, -10 * 60, false},    {13, -45 * 60 - 59, false}, {4, 1000000, false},
        {22, 1000000, false},     {13, std::numeric_limits<int64_t>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " after " << c.seconds << " s");
        EXPECT_EQ(HoldExpired(c.status, c.seconds), c.expired);
    }
}

TEST(ItemRulesAddress, ChoiceOfAddressAndPort)
{
    AddressSettings plain{L"", L"", 80, 81, 82};
    AddressSettings both{L"10.1.1.1", L"10.2.2.2", 80, 81, 82};
    struct Case {
        const AddressSettings* settings;
        bool online;
        const wchar_t* address;
        uint32_t port;
    } cases[] = {
        {&plain, true, L"81.2.3.4", 80},
        {&both, true, L"10.1.1.1", 81},
        {&plain, false, L"0.0.0.0", 80},
        {&both, false, L"10.2.2.2", 82},
    };
    for (const Case& c : cases) {
        const AddressChoice choice = ChooseAddress(*c.settings, c.online, L"81.2.3.4");
        EXPECT_EQ(choice.address, c.address);
        EXPECT_EQ(choice.port, c.port);
    }
    EXPECT_EQ(PortText(0), L"");
    EXPECT_EQ(PortText(8245), L"8245");
}

// An item is skipped only when its address is unchanged, its status is up-to-date or
// not-connected, and the update is not forced. Addresses are compared as exact text, so a trailing
// blank counts as a change.
TEST(ItemRulesAddress, UnchangedUpToDateItemsAreNotSentAgain)
{
    EXPECT_FALSE(NeedsUpdate(L"1.2.3.4", L"1.2.3.4", kUpToDate, false));
    EXPECT_FALSE(NeedsUpdate(L"1.2.3.4", L"1.2.3.4", kNotConnected, false));
    EXPECT_TRUE(NeedsUpdate(L"1.2.3.4", L"1.2.3.4", kUpToDate, true));
    EXPECT_TRUE(NeedsUpdate(L"1.2.3.4", L"1.2.3.4", kInvalidLogin, false));
    EXPECT_TRUE(NeedsUpdate(L"1.2.3.5", L"1.2.3.4", kUpToDate, false));
    EXPECT_TRUE(NeedsUpdate(L"1.2.3.4 ", L"1.2.3.4", kUpToDate, false));
}

// A new pass adds one attempt, and a success adds one success; a retry within the same pass adds
// nothing. A cancelled run is not counted, and both counters stop at the uint32 maximum.
// ClampStatistics limits successes to attempts. Availability is successes divided by attempts
// times 100, 0 when there are no attempts, and never above 100.
TEST(ItemRulesStatistics, CountingAndClamping)
{
    Statistics stats;
    CountChanges first = CountAttempt(stats, kUpToDate, true);
    EXPECT_TRUE(first.attempts && first.statisticsStart && first.successes);
    EXPECT_EQ(stats.attempts, 1u);
    EXPECT_EQ(stats.successes, 1u);

    // A retry of the same pass adds no attempt, and a success cannot pass the attempts.
    CountChanges retry = CountAttempt(stats, kUpToDate, false);
    EXPECT_FALSE(retry.attempts || retry.statisticsStart || retry.successes);
    EXPECT_EQ(stats.successes, 1u);

    CountChanges failed = CountAttempt(stats, kInvalidLogin, true);
    EXPECT_TRUE(failed.attempts);
    EXPECT_FALSE(failed.statisticsStart || failed.successes);
    EXPECT_EQ(stats.attempts, 2u);
    EXPECT_EQ(stats.successes, 1u);

    CountChanges cancelled = CountAttempt(stats, kCancelled, true);
    EXPECT_FALSE(cancelled.attempts || cancelled.successes);
    EXPECT_EQ(stats.attempts, 2u);

    Statistics full{std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()};
    CountAttempt(full, kUpToDate, true);
    EXPECT_EQ(full.attempts, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(full.successes, std::numeric_limits<uint32_t>::max());

    Statistics loaded{3, 9};
    ClampStatistics(loaded);
    EXPECT_EQ(loaded.successes, 3u);
    EXPECT_EQ(GetAvailability(loaded), 100.0f);
    EXPECT_EQ(GetAvailability({0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(GetAvailability({3, 1}), 100.0f / 3.0f);
    EXPECT_EQ(GetAvailability({2, 5}), 100.0f);   // unclamped input still capped
}

// A valid name has 1 to 255 characters and no backslash, ']', line break or tab; a '[' at the
// start is allowed.
TEST(ItemRulesNames, Validity)
{
    struct Case {
        std::wstring name;
        bool valid;
    } cases[] = {
        {L"Home", true},
        {L"ns1.example.net", true},
        {L"[bracket at start", true},
        {std::wstring(255, L'x'), true},
        {std::wstring(256, L'x'), false},
        {L"", false},
        {L"a\\b", false},
        {L"a]b", false},
        {L"line\nbreak", false},
        {L"tab\there", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name.size() << " characters");
        EXPECT_EQ(IsValidName(c.name), c.valid);
    }
}

}  // namespace
