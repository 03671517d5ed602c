/*
 * Table tests of the pure functions in detection_rules: address parsing and classification,
 * exclusion lists, scanning page text for an address, adapter naming and MAC text, poll and retry
 * decisions, and splitting command and URL lists with the address filled in.
 */
#include "detection/DetectionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace detection_rules;

namespace {

TEST(AddressRules, OnlyPlainDottedUnicastAddressesAreValid)
{
    struct Case {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"81.2.3.4", true},
        {L"1.0.0.1", true},
        {L"223.255.255.255", true},
        {L"0.0.0.0", false},          // no address
        {L"224.0.0.1", false},        // multicast and above
        {L"255.255.255.255", false},
        {L"1.2.3", false},            // three parts
        {L"1.2.3.4.5", false},
        {L"1.2.3.256", false},
        {L"1.2.3.4 ", false},         // anything but digits and dots
        {L"1.2.3.-4", false},
        {L"1..3.4", false},
        {L"0x1.2.3.4", false},
        {L"010.1.1.1", false},        // reads 8.1.1.1 in the classic conversion
        {L"01.1.1.1", true},          // the same in both readings
        {L"1.1.1", false},
        {L"", false},
        {L"1.2.3.4\"&calc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidAddress(c.text), c.valid) << std::string(c.text, c.text + wcslen(c.text));
}

TEST(AddressRules, ClassicDottedConversionFillsTheLastPart)
{
    // Fewer parts fill the last one: "10.65536" is 10 << 24 | 65536 = 0x0A010000, "0x7f.1" is hex,
    // "010" is octal 8; a part too big for its slot, as 256 in a single byte, fails.
    EXPECT_EQ(ParseDotted(L"1.2.3.4"), 0x01020304u);
    EXPECT_EQ(ParseDotted(L"10.65536"), 0x0A010000u);
    EXPECT_EQ(ParseDotted(L"0x7f.1"), 0x7F000001u);
    EXPECT_EQ(ParseDotted(L"010.0.0.1"), 0x08000001u);
    EXPECT_FALSE(ParseDotted(L"1.2.3.4.5"));
    EXPECT_FALSE(ParseDotted(L"256.1.1.1"));
    EXPECT_FALSE(ParseDotted(L"1.2.3.256"));
    EXPECT_FALSE(ParseDotted(L""));
    EXPECT_FALSE(ParseDotted(L"1.2..4"));
    // The value exceeds 32 bits, so there is no result rather than a wrapped one.
    EXPECT_FALSE(ParseDotted(L"99999999999"));
}

TEST(AddressRules, PrivateRangesIncludeTheirEnds)
{
    for (const wchar_t* text : {L"0.1.2.3", L"10.0.0.0", L"10.255.255.255", L"127.0.0.1", L"169.254.1.1",
                                L"172.16.0.0", L"172.31.255.255", L"192.168.1.1", L"255.1.1.1"})
        EXPECT_TRUE(IsPrivate(*ParseDotted(text)));
    for (const wchar_t* text : {L"11.0.0.0", L"172.15.255.255", L"172.32.0.0", L"192.169.0.0", L"169.253.1.1",
                                L"81.2.3.4", L"203.0.113.5"})
        EXPECT_FALSE(IsPrivate(*ParseDotted(text)));
}

TEST(ExclusionList, NormalisingKeepsOneDashBetweenRangeEnds)
{
    // Blanks around dashes go, runs of dashes collapse into one, a trailing dash is dropped, and
    // "; " separators are kept.
    EXPECT_EQ(NormalizeExclusions(L"81.2.3.*; 82.1.1.1 - 82.1.1.9"), L"81.2.3.*; 82.1.1.1-82.1.1.9");
    EXPECT_EQ(NormalizeExclusions(L"1.1.1.1 -- - 1.1.1.5"), L"1.1.1.1-1.1.1.5");
    EXPECT_EQ(NormalizeExclusions(L"1.1.1.1 - "), L"1.1.1.1");
    EXPECT_EQ(NormalizeExclusions(L""), L"");
}

TEST(ExclusionList, PatternsAndRangesExcludeTheirAddresses)
{
    const std::wstring list = NormalizeExclusions(L"81.2.3.*; 82.1.1.1 - 82.1.1.9");
    // "*" matches any value in its part, and ranges include both ends.
    EXPECT_TRUE(IsExcluded(list, *ParseDotted(L"81.2.3.200")));
    EXPECT_TRUE(IsExcluded(list, *ParseDotted(L"82.1.1.5")));
    EXPECT_TRUE(IsExcluded(list, *ParseDotted(L"82.1.1.1")));
    EXPECT_TRUE(IsExcluded(list, *ParseDotted(L"82.1.1.9")));
    EXPECT_FALSE(IsExcluded(list, *ParseDotted(L"82.1.1.10")));
    EXPECT_FALSE(IsExcluded(list, *ParseDotted(L"81.2.4.1")));
    // Without normalising, the lone dash leaves an empty range.
    EXPECT_FALSE(IsExcluded(L"82.1.1.1 - 82.1.1.9", *ParseDotted(L"82.1.1.5")));
    EXPECT_TRUE(IsExcluded(L"1.2.3.4", *ParseDotted(L"1.2.3.4")));
    // Malformed entries match nothing rather than failing the whole list.
    EXPECT_FALSE(IsExcluded(L"garbage, 1.2.3.999", *ParseDotted(L"1.2.3.4")));
}

// An address is acceptable only if it is valid, private only when the flag allows it, and not
// excluded.
TEST(ExclusionList, AcceptableAddressesAreValidPublicAndNotExcluded)
{
    EXPECT_TRUE(IsAcceptable(L"81.2.3.4", false, L""));
    EXPECT_FALSE(IsAcceptable(L"192.168.1.2", false, L""));
    EXPECT_TRUE(IsAcceptable(L"192.168.1.2", true, L""));
    EXPECT_FALSE(IsAcceptable(L"81.2.3.4", true, L"81.*.*.*"));
    EXPECT_FALSE(IsAcceptable(L"not an address", true, L""));
    EXPECT_FALSE(IsAcceptable(L"0.0.0.0", true, L""));
}

// The scanner trims dots around each run of digits and dots and returns the first run that
// IsAcceptable passes.
TEST(PageScan, FirstAcceptableRunOfDigitsAndDotsIsTheAddress)
{
    struct Case {
        const wchar_t* page;
        bool acceptPrivate;
        const wchar_t* exclusions;
        const wchar_t* address;  // null: none
    } cases[] = {
        {L"<p>LAN 192.168.0.10 ... WAN 81.2.3.4.</p>", false, L"", L"81.2.3.4"},
        {L"<p>LAN 192.168.0.10 ... WAN 81.2.3.4.</p>", true, L"", L"192.168.0.10"},
        {L"..81.2.3.4..", false, L"", L"81.2.3.4"},
        {L"Current IP Address: 203.0.113.7</body>", false, L"", L"203.0.113.7"},
        {L"1.2.3 1.2.3.4.5 256.1.1.1 0.0.0.0 224.1.1.1", false, L"", nullptr},
        {L"firmware 1.11.0.5", false, L"", L"1.11.0.5"},
        {L"81.2.3.200 82.1.1.5 82.1.1.10", false, L"81.2.3.*; 82.1.1.1-82.1.1.9", L"82.1.1.10"},
        {L"no address here", false, L"", nullptr},
        {L"", false, L"", nullptr},
        {L"2001:db8::1", false, L"", nullptr},
        {L"203.0.113.9", false, L"", L"203.0.113.9"},  // the whole text, no delimiter
    };
    for (const Case& c : cases) {
        const auto found = ExtractAddress(c.page, c.acceptPrivate, c.exclusions);
        const std::string page(c.page, c.page + wcslen(c.page));
        if (c.address) {
            ASSERT_TRUE(found) << page;
            EXPECT_EQ(*found, c.address) << page;
        } else {
            EXPECT_FALSE(found) << page;
        }
    }
}

TEST(AdapterRules, AcceptedInterfaceTypes)
{
    // Only types in this list are accepted; each listed number is checked on its own.
    for (std::uint32_t type : {6u, 7u, 9u, 15u, 26u, 71u, 117u, 138u})
        EXPECT_TRUE(IsAcceptedInterfaceType(type)) << type;
    for (std::uint32_t type : {1u, 23u, 24u, 131u, 0u})   // other, PPP, loopback, tunnel
        EXPECT_FALSE(IsAcceptedInterfaceType(type)) << type;
}

TEST(AdapterRules, MacTextIsUpperCaseHexJoinedByDashes)
{
    const std::uint8_t mac[] = {0x00, 0x1a, 0x2B, 0xff, 0x04, 0x50};
    // Each byte becomes two upper-case hex digits; a length of 0 gives an empty string.
    EXPECT_EQ(MacText(mac, 6), L"00-1A-2B-FF-04-50");
    EXPECT_EQ(MacText(mac, 0), L"");
}

TEST(AdapterRules, NamesCarryTheAddressNumberOrTheOrdinal)
{
    // With the first flag set the first name is used, and the third flag appends " @" plus the
    // index plus 1; otherwise the second name gets its ordinal only when that ordinal is above 1.
    EXPECT_EQ(AdapterName(true, L"eth0", false, 0, L"Local Area Connection", 0), L"eth0");
    EXPECT_EQ(AdapterName(true, L"eth0", true, 0, L"Local Area Connection", 0), L"eth0 @1");
    EXPECT_EQ(AdapterName(true, L"eth0", true, 1, L"Local Area Connection", 0), L"eth0 @2");
    EXPECT_EQ(AdapterName(false, L"eth0", true, 1, L"Local Area Connection", 1), L"Local Area Connection");
    EXPECT_EQ(AdapterName(false, L"eth0", true, 1, L"Local Area Connection", 3), L"Local Area Connection 3");
}

TEST(AdapterRules, MacPresetsKeepOnlyHexLinesAndSkipComments)
{
    const std::wstring text =
        L"; presets\r\n  00-11-22-33-44-55  \r\n\r\n00:AA:BB:CC:DD:EE\nnot a mac\n00-aa-bb-cc-dd-ee\n;00-00\n001122334455";
    const std::vector<std::wstring> expected = {L"00-11-22-33-44-55", L"00:AA:BB:CC:DD:EE", L"001122334455"};
    // Lines are trimmed, lines starting with ";" and empty lines are dropped, and lower-case hex
    // such as "00-aa-bb-cc-dd-ee" is rejected.
    EXPECT_EQ(ParseMacPresets(text), expected);
    EXPECT_TRUE(ParseMacPresets(L"").empty());
}

TEST(ConnectionRules, FamilyIsTheLowByteOfTheType)
{
    EXPECT_EQ(FamilyOf(1), 1);
    // 257 is 0x101 and 513 is 0x201, so both keep low byte 1.
    EXPECT_EQ(FamilyOf(257), 1);
    EXPECT_EQ(FamilyOf(513), 1);
    EXPECT_EQ(FamilyOf(2), 2);
    EXPECT_EQ(FamilyOf(3), 3);
}

TEST(ConnectionRules, PollOutcomes)
{
    struct Case {
        bool connected, have;
        const wchar_t* stored;
        const wchar_t* fresh;
        CheckOutcome outcome;
    } cases[] = {
        {false, true, L"", L"81.2.3.4", CheckOutcome::Connected},
        {false, false, L"", L"", CheckOutcome::None},
        {true, false, L"81.2.3.4", L"", CheckOutcome::Disconnected},
        {true, true, L"81.2.3.4", L"81.2.3.4", CheckOutcome::None},
        {true, true, L"81.2.3.4", L"81.2.3.5", CheckOutcome::AddressChanged},   // one character
    };
    // Any difference between stored and fresh text, even one character, counts as an address
    // change.
    for (const Case& c : cases)
        EXPECT_EQ(DecideCheck(c.connected, c.have, c.stored, c.fresh), c.outcome);
}

TEST(ConnectionRules, RetriesStopAtTheLimitAndStartAgainAtOne)
{
    // Down, or nothing failed off hold: no retry.
    EXPECT_FALSE(DecideRetry(false, 2, false, 1, 3, false).retry);
    EXPECT_FALSE(DecideRetry(true, 0, false, 1, 3, false).retry);
    // Attempts 1 and 2 of 3 retry; the first starts the timer.
    RetryDecision first = DecideRetry(true, 1, true, 1, 3, false);
    EXPECT_TRUE(first.retry);
    EXPECT_TRUE(first.startTimer);
    EXPECT_FALSE(DecideRetry(true, 1, true, 2, 3, true).startTimer);
    // The third gives up and resets the attempt number.
    RetryDecision third = DecideRetry(true, 1, true, 3, 3, false);
    EXPECT_FALSE(third.retry);
    EXPECT_TRUE(third.resetAttempts);
    // Unlimited retries never give up.
    EXPECT_TRUE(DecideRetry(true, 1, false, 50, 3, true).retry);
}

TEST(Commands, ProgramAndParametersAreSplitAndOnlyParametersGetTheAddress)
{
    // Commands split at ";" and empty ones are skipped; the program is the first token or the
    // quoted path with its quotes removed, and %ipaddr is replaced only in parameters, so
    // "%ipaddr.exe" stays literal.
    const auto commands = SplitCommands(
        L" notify.exe  -a %ipaddr ;\"C:\\Program Files\\x.exe\" %ipaddr x ; ; %ipaddr.exe go", L"81.2.3.4");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].program, L"notify.exe");
    EXPECT_EQ(commands[0].parameters, L"-a 81.2.3.4");
    EXPECT_EQ(commands[1].program, L"C:\\Program Files\\x.exe");
    EXPECT_EQ(commands[1].parameters, L"81.2.3.4 x");
    EXPECT_EQ(commands[2].program, L"%ipaddr.exe");
    EXPECT_EQ(commands[2].parameters, L"go");
}

TEST(Commands, OutsideTextCannotAddArgumentsOrQuotes)
{
    // Not an address: quotes and blanks are dropped, so it stays one argument.
    const auto commands = SplitCommands(L"run.exe \"%ipaddr\"", L"1.2.3.4\" & del x");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].parameters, L"\"1.2.3.4&delx\"");
    EXPECT_EQ(SafeAddressText(L"(unavailable)"), L"(unavailable)");
    EXPECT_EQ(SafeAddressText(L"(non disponible)"), L"(nondisponible)");
}

TEST(Commands, PagesAreSeparatedByCommasOrBlanks)
{
    const std::vector<std::wstring> expected = {L"http://a/?ip=81.2.3.4", L"http://b/", L"http://c/81.2.3.4"};
    // Commas and blanks both separate, empty pieces are dropped, and %ipaddr is replaced anywhere
    // in each URL.
    EXPECT_EQ(SplitUrls(L"http://a/?ip=%ipaddr, http://b/,,http://c/%ipaddr ", L"81.2.3.4"), expected);
    EXPECT_TRUE(SplitUrls(L" , ", L"81.2.3.4").empty());
}

}  // namespace
