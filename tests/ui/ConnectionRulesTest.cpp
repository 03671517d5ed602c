/*
 * Checks the window-free rules behind the connection pages against tables of cases: splitting
 * semicolon lists into choices, requiring a ticked connection that is present, raising a short
 * check interval, trimming exclusion lists, mapping stored bindings to combo rows and back, and
 * normalizing MAC addresses. Each case's name or input is printed when it fails.
 */
#include "ui/ConnectionRules.h"

#include <gtest/gtest.h>

#include "ui/rc/ConnectionSheetsIds.h"

using namespace connection_rules;

TEST(ConnectionChoices, ListTextsSplitAtSemicolons)
{
    using List = std::vector<std::wstring>;
    // A trailing semicolon adds no entry, but an empty entry between two separators is kept, as
    // the next line shows.
    EXPECT_EQ(SplitChoices(L"Any;Any VPN;Any but VPN;"), (List{L"Any", L"Any VPN", L"Any but VPN"}));
    EXPECT_EQ(SplitChoices(L"Gateway;Name"), (List{L"Gateway", L"Name"}));
    EXPECT_EQ(SplitChoices(L"a;;b"), (List{L"a", L"", L"b"}));
    EXPECT_TRUE(SplitChoices(L"").empty());
}

TEST(ConnectionSelection, NeedsOneTickedConnectionThatIsPresent)
{
    struct Case {
        const char* name;
        std::vector<CandidateTick> candidates;
        unsigned message;
    };
    // Each candidate is {ticked, present}. A result of 0 means the selection is accepted;
    // otherwise it is the id of the message shown.
    const Case cases[] = {
        {"no candidate", {}, IDS_TICK_CONNECTION},
        {"nothing ticked", {{false, true}, {false, true}}, IDS_TICK_CONNECTION},
        {"only an absent one ticked", {{true, false}, {false, true}}, IDS_TICK_CONNECTION},
        {"a present one ticked", {{true, false}, {true, true}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSelection(c.candidates), c.message) << c.name;
}

TEST(AdapterInterval, RaisedToTenMinutesOnlyWhenARemoteServerIsPolled)
{
    struct Case {
        const char* name;
        bool checking;
        std::uint32_t number;
        DurationUnit unit;
        bool allLocal;
        std::uint32_t seconds;
        unsigned message;
    };
    // seconds is the interval after the check. 5 minutes, which is 300 s, is raised to 600 with
    // the warning, and exactly 600 s passes. With only local gateways, or with checking off, 60 s
    // stays.
    const Case cases[] = {
        {"5 minutes, web detection", true, 5, DurationUnit::Minutes, false, 600, IDS_INTERVAL_TOO_SHORT},
        {"0 seconds, web detection", true, 0, DurationUnit::Seconds, false, 600, IDS_INTERVAL_TOO_SHORT},
        {"599 seconds", true, 599, DurationUnit::Seconds, false, 600, IDS_INTERVAL_TOO_SHORT},
        {"10 minutes is the limit", true, 10, DurationUnit::Minutes, false, 600, 0},
        {"1 minute, local gateways only", true, 1, DurationUnit::Minutes, true, 60, 0},
        {"checking off keeps any value", false, 1, DurationUnit::Minutes, false, 60, 0},
        {"2 hours", true, 2, DurationUnit::Hours, false, 7200, 0},
    };
    for (const Case& c : cases) {
        const IntervalCheck result = CheckInterval(c.checking, c.number, c.unit, c.allLocal);
        EXPECT_EQ(result.seconds, c.seconds) << c.name;
        EXPECT_EQ(result.messageId, c.message) << c.name;
    }
}

TEST(AdapterExclusions, BlanksAndDotsCutAtBothEndsOnly)
{
    // Blanks and dots inside the list stay; only the runs at each end are cut, which leaves
    // nothing if there is nothing else.
    EXPECT_EQ(TrimExclusions(L"  81.2.3.*; 82.1.1.1-82.1.1.9. "), L"81.2.3.*; 82.1.1.1-82.1.1.9");
    EXPECT_EQ(TrimExclusions(L"..10.0.0.1.."), L"10.0.0.1");
    EXPECT_EQ(TrimExclusions(L" . . "), L"");
    EXPECT_EQ(TrimExclusions(L""), L"");
}

TEST(BindingChoices, StoredValuesFindTheirRowAndComeBack)
{
    const std::vector<std::wstring> names = {L"LAN", L"WLAN @2"};
    struct Case {
        const wchar_t* stored;
        std::optional<int> row;
        const wchar_t* saved;   // what the row saves
    };
    // Row 0 is the empty binding. Rows 1 and 2 are the VPN patterns, matched regardless of case
    // and saved in lower case. From row 3 there is one row per name, saved in the name's own
    // spelling. An unknown name has no row.
    const Case cases[] = {
        {L"", 0, L""},
        {L"*vpn", 1, L"*vpn"},
        {L"*VPN", 1, L"*vpn"},
        {L"!Vpn", 2, L"!vpn"},
        {L"LAN", 3, L"LAN"},
        {L"wlan @2", 4, L"WLAN @2"},
        {L"Modem", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<int> row = ChoiceOfBinding(c.stored, names);
        EXPECT_EQ(row, c.row) << c.stored;
        if (row) {
            EXPECT_EQ(BindingOfChoice(*row, names), c.saved) << c.stored;
        }
    }
    // Rows past the names (5, with two names) and rows below 0 both save the empty binding.
    EXPECT_EQ(BindingOfChoice(5, names), L"");
    EXPECT_EQ(BindingOfChoice(-1, names), L"");
}

TEST(MacAddress, AcceptedFormsBecomeTwelveUpperCaseDigits)
{
    struct Case {
        const wchar_t* text;
        std::optional<std::wstring> address;
    };
    // One kind of separator, dash or colon, must sit between every pair. Surrounding blanks are
    // dropped and lower-case digits are upper-cased.
    const Case cases[] = {
        {L"02004C4F4F50", L"02004C4F4F50"},
        {L"02-00-4c-4f-4f-50", L"02004C4F4F50"},
        {L" 02:00:4C:4F:4F:50 ", L"02004C4F4F50"},
        {L"02-00:4C-4F-4F-50", std::nullopt},    // mixed separators
        {L"02-00-4C-4F-4F", std::nullopt},       // five pairs
        {L"02004C4F4F5", std::nullopt},          // eleven digits
        {L"02004C4F4F5G", std::nullopt},         // not hexadecimal
        {L"020-04C-4F4-F50-", std::nullopt},     // separators in the wrong places
        {L"", std::nullopt},
        {L"   ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeMacAddress(c.text), c.address) << c.text;
}
