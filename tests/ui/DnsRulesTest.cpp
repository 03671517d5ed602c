/*
 * Checks the pure DNS rules behind the account, zone and assistant pages, with no windows
 * involved. Most tests are tables: each case copies a valid input, changes one thing, and compares
 * the result with a Check, which is nullopt when accepted or a Refusal pairing a message id with
 * the field to focus. Other tables cover parsing: pasted BIND key clauses, ports, dotted IPv4
 * addresses, and the status line naming the negotiated package. The last tests cover how the
 * assistant's Next and Back steps follow the user's choices.
 */
#include "ui/DnsRules.h"

#include <gtest/gtest.h>

#include "ui/rc/DnsSheetsIds.h"
#include "ui/rc/SheetIds.h"

using namespace dns_rules;

namespace {

// The existing account names the duplicate check compares against; the "OFFICE" case shows the
// comparison ignores letter case.
const std::vector<std::wstring> kOtherAccounts{L"ns1", L"Office"};

// Passes every account rule: the unsecure method lets both key fields stay empty.
AccountInput ValidAccount()
{
    return {L"Home", L"ns.example.org", L"53", kUnsecure, L"", L""};
}

}  // namespace

TEST(DnsAccountRulesTest, EachWrongFieldGivesItsMessageAndFocus)
{
    // change edits a fresh copy of the valid account; expected is the whole Check, so both the
    // message and the focused field must match.
    struct Case {
        const char* name;
        void (*change)(AccountInput&);
        Check expected;
    };
    const Case cases[] = {
        {"valid unsecure", [](AccountInput&) {}, std::nullopt},
        {"empty name", [](AccountInput& a) { a.name.clear(); }, Refusal{IDS_ACCOUNT_NAME_BLANK, Field::Name}},
        {"name of another account, other case", [](AccountInput& a) { a.name = L"OFFICE"; },
         Refusal{IDS_ACCOUNT_EXISTS, Field::Name}},
        {"name with a backslash opens a sub-key", [](AccountInput& a) { a.name = L"a\\b"; },
         Refusal{IDS_ITEM_NAME_INVALID, Field::Name}},
        {"empty server", [](AccountInput& a) { a.server.clear(); }, Refusal{IDS_SERVER_NAME_BLANK, Field::Server}},
        {"port 0", [](AccountInput& a) { a.port = L"0"; }, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {"empty port", [](AccountInput& a) { a.port.clear(); }, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {"port above 65535", [](AccountInput& a) { a.port = L"65536"; }, Refusal{IDS_SERVER_PORT_RANGE, Field::Port}},
        {"TSIG without key name",
         [](AccountInput& a) {
             // The key value is filled, so the only thing missing is the key name.
             a.method = kTsig;
             a.keyValue = L"c2VjcmV0";
         },
         Refusal{IDS_KEY_NAME_BLANK, Field::KeyName}},
        {"TSIG without key value",
         [](AccountInput& a) {
             // The key name is filled, so only the key value is missing.
             a.method = kTsig;
             a.keyName = L"k";
         },
         Refusal{IDS_KEY_VALUE_BLANK, Field::KeyValue}},
        {"TSIG with both",
         [](AccountInput& a) {
             a.method = kTsig;
             a.keyName = L"k";
             a.keyValue = L"c2VjcmV0";
         },
         std::nullopt},
        {"GSS-TSIG without domain", [](AccountInput& a) { a.method = kGssTsig; },
         Refusal{IDS_GSS_SERVER_FORM, Field::Server}},
        {"GSS-TSIG with @ first",
         [](AccountInput& a) {
             // A server that starts with '@' is refused with the same message as one that has no
             // '@' at all.
             a.method = kGssTsig;
             a.server = L"@example.org";
         },
         Refusal{IDS_GSS_SERVER_FORM, Field::Server}},
        {"GSS-TSIG server@domain needs no key",
         [](AccountInput& a) {
             // The server@domain form is accepted for GSS-TSIG even though both key fields are
             // empty.
             a.method = kGssTsig;
             a.server = L"ns1.example.org@example.org";
         },
         std::nullopt},
        {"unknown method counts as unsecure", [](AccountInput& a) { a.method = 8; }, std::nullopt},
    };
    // Each case starts from a new valid copy, so no change carries over to the next case.
    for (const Case& c : cases) {
        AccountInput input = ValidAccount();
        c.change(input);
        EXPECT_EQ(CheckAccount(input, kOtherAccounts), c.expected) << c.name;
    }
}

TEST(DnsAccountRulesTest, TheFirstWrongFieldIsReported)
{
    // Every field is wrong. Fixing them one at a time shows the order of checks: name, then
    // server, then port. The empty TSIG key fields are never reported while an earlier field still
    // fails.
    AccountInput input{L"", L"", L"0", kTsig, L"", L""};
    EXPECT_EQ(CheckAccount(input, {}), (Refusal{IDS_ACCOUNT_NAME_BLANK, Field::Name}));
    input.name = L"x";
    EXPECT_EQ(CheckAccount(input, {}), (Refusal{IDS_SERVER_NAME_BLANK, Field::Server}));
    input.server = L"s";
    EXPECT_EQ(CheckAccount(input, {}), (Refusal{IDS_SERVER_PORT_ZERO, Field::Port}));
}

TEST(DnsAccountRulesTest, MethodsAndKeys)
{
    // Values outside the known methods, such as 8 and -1, fall back to kUnsecure; 5 is
    // kTsigSha256.
    EXPECT_EQ(NormalizeMethod(0), kUnsecure);
    EXPECT_EQ(NormalizeMethod(1), kTsig);
    EXPECT_EQ(NormalizeMethod(2), kGssTsig);
    EXPECT_EQ(NormalizeMethod(5), kTsigSha256);
    EXPECT_EQ(NormalizeMethod(8), kUnsecure);
    EXPECT_EQ(NormalizeMethod(-1), kUnsecure);
    // Every HMAC variant needs a key, while GSS-TSIG and unsecure do not.
    for (int method : {kTsig, kTsigSha1, kTsigSha224, kTsigSha256, kTsigSha384, kTsigSha512})
        EXPECT_TRUE(UsesKey(method)) << method;
    EXPECT_FALSE(UsesKey(kGssTsig));
    EXPECT_FALSE(UsesKey(kUnsecure));

    // Every TSIG algorithm needs its key.
    AccountInput input{L"ns1", L"ns1.example.net", L"53", kTsigSha512, L"", L""};
    // The key check applies to kTsigSha512 too, not just plain kTsig.
    EXPECT_EQ(CheckAccount(input, {}), (Refusal{IDS_KEY_NAME_BLANK, Field::KeyName}));
}

TEST(DnsAccountRulesTest, PastedBindKeyClauses)
{
    // A nullopt key means the text is not exactly one complete key clause. The clause name may be
    // quoted or bare, algorithm and secret may come in either order, and algorithm names match
    // without regard to case. Trailing blanks are accepted, but a second clause, a different
    // keyword, or truncated MACs are refused.
    const struct {
        const wchar_t* text;
        std::optional<KeyClause> key;
    } cases[] = {
        // As tsig-keygen prints it.
        {L"key \"tsig-key\" {\n\talgorithm hmac-sha256;\n\tsecret \"c2EagyO6ZUrhjF==\";\n};\n",
         KeyClause{L"tsig-key", kTsigSha256, L"c2EagyO6ZUrhjF=="}},
        {L"key ddns.example. { algorithm HMAC-MD5.SIG-ALG.REG.INT; secret \"YWJj\"; }",
         KeyClause{L"ddns.example.", kTsig, L"YWJj"}},
        {L"key \"k\" { secret \"YWJj\"; algorithm hmac-sha1; };", KeyClause{L"k", kTsigSha1, L"YWJj"}},
        {L"key \"k\" { algorithm hmac-sha384; secret \"YWJj\"; }; ", KeyClause{L"k", kTsigSha384, L"YWJj"}},
        {L"key \"k\" { algorithm hmac-sha256-128; secret \"YWJj\"; };", std::nullopt},  // truncated MACs
        {L"key \"k\" { algorithm hmac-sha256; };", std::nullopt},                      // no secret
        {L"key \"k\" { secret \"YWJj\"; };", std::nullopt},                           // no algorithm
        {L"key \"\" { algorithm hmac-sha256; secret \"YWJj\"; };", std::nullopt},       // no name
        {L"key \"k\" { algorithm hmac-sha256; secret \"YWJj; };", std::nullopt},        // open quote
        {L"key \"k\" { algorithm hmac-sha256; secret \"YWJj\"; }; key \"j\" {};", std::nullopt},
        {L"zone \"k\" { algorithm hmac-sha256; secret \"YWJj\"; };", std::nullopt},
        {L"c2EagyO6ZUrhjF==", std::nullopt},   // a plain secret is typed as it is
        {L"", std::nullopt},
    };
    // Each wide character is narrowed one by one for the failure message; every text here is
    // ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(ParseKeyClause(c.text), c.key) << std::string(c.text, c.text + wcslen(c.text));
}

TEST(DnsAccountRulesTest, PortsAreDecimalNumbersFrom1To65535)
{
    // Leading zeros are accepted ("00053" gives 53). A twenty-digit number is refused rather than
    // wrapping around, and so are blanks and signs.
    const struct {
        const wchar_t* text;
        std::optional<std::uint32_t> port;
    } cases[] = {
        {L"53", 53u},     {L"1", 1u},       {L"65535", 65535u}, {L"00053", 53u}, {L"0", std::nullopt},
        {L"", std::nullopt}, {L"65536", std::nullopt}, {L"99999999999999999999", std::nullopt},
        {L"5 3", std::nullopt}, {L"-53", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePort(c.text), c.port) << c.text;
}

namespace {

// Passes every zone rule; the host names are separated by a semicolon.
ZoneInput ValidZone()
{
    ZoneInput zone;
    zone.screenName = L"Office zone";
    zone.zone = L"example.org";
    zone.hostNames = L"www; ftp";
    zone.ttl = L"86400";
    return zone;
}

}  // namespace

TEST(ZoneRulesTest, EachWrongFieldGivesItsMessageAndFocus)
{
    struct Case {
        const char* name;
        void (*change)(ZoneInput&);
        Check expected;
    };
    // A blank, an underscore or a non-ASCII letter makes the zone invalid, while '*', '-', '@',
    // digits and letters of either case are accepted. A TTL of 2147483648 (2^31) is refused, but 0
    // is accepted.
    const Case cases[] = {
        {"valid", [](ZoneInput&) {}, std::nullopt},
        {"empty screen name", [](ZoneInput& z) { z.screenName.clear(); },
         Refusal{IDS_SCREEN_NAME_BLANK, Field::ScreenName}},
        {"screen name of another zone", [](ZoneInput& z) { z.screenName = L"HOME"; },
         Refusal{IDS_NAME_EXISTS, Field::ScreenName}},
        {"screen name with ]", [](ZoneInput& z) { z.screenName = L"a]b"; },
         Refusal{IDS_ITEM_NAME_INVALID, Field::ScreenName}},
        {"empty zone", [](ZoneInput& z) { z.zone.clear(); }, Refusal{IDS_ZONE_NAME_BLANK, Field::Zone}},
        {"zone with a blank", [](ZoneInput& z) { z.zone = L"example .org"; },
         Refusal{IDS_ZONE_INVALID_CHARACTERS, Field::Zone}},
        {"zone with an underscore", [](ZoneInput& z) { z.zone = L"my_zone.org"; },
         Refusal{IDS_ZONE_INVALID_CHARACTERS, Field::Zone}},
        {"zone with a non-ASCII letter", [](ZoneInput& z) { z.zone = L"b\u00fccher.de"; },
         Refusal{IDS_ZONE_INVALID_CHARACTERS, Field::Zone}},
        {"zone of every allowed kind", [](ZoneInput& z) { z.zone = L"*.Sub-1.example.ORG@"; }, std::nullopt},
        {"no host names", [](ZoneInput& z) { z.hostNames.clear(); },
         Refusal{IDS_HOST_NAMES_BLANK, Field::HostNames}},
        {"no host names, the zone itself updated",
         [](ZoneInput& z) {
             // Updating the zone itself makes an empty host list acceptable.
             z.hostNames.clear();
             z.updateZone = true;
         },
         std::nullopt},
        {"empty TTL", [](ZoneInput& z) { z.ttl.clear(); }, Refusal{IDS_TTL_INVALID, Field::Ttl}},
        {"TTL beyond 31 bits", [](ZoneInput& z) { z.ttl = L"2147483648"; }, Refusal{IDS_TTL_INVALID, Field::Ttl}},
        {"TTL 0", [](ZoneInput& z) { z.ttl = L"0"; }, std::nullopt},
        {"partial alternate address", [](ZoneInput& z) { z.alternate = {true, 3}; },
         Refusal{IDS_INVALID_IP_ADDRESS, Field::Alternate}},
        {"partial offline address", [](ZoneInput& z) { z.offline = {true, 1}; },
         Refusal{IDS_INVALID_IP_ADDRESS, Field::Offline}},
        {"blank and complete addresses",
         [](ZoneInput& z) {
             // When the first member is true, a second member of 0 (blank) or 4 (complete) passes
             // while 1 or 3 is refused; when the first is false, the address is not checked.
             z.alternate = {true, 0};
             z.offline = {true, 4};
         },
         std::nullopt},
        {"a disabled address is not looked at", [](ZoneInput& z) { z.alternate = {false, 2}; }, std::nullopt},
    };
    for (const Case& c : cases) {
        ZoneInput input = ValidZone();
        c.change(input);
        // "Home" is the other zone's screen name, so "HOME" clashes with it regardless of case.
        EXPECT_EQ(CheckZone(input, {L"Home"}), c.expected) << c.name;
    }
}

TEST(ZoneRulesTest, StoredAddressesFillTheAddressControlsOnlyWhenDotted)
{
    const struct {
        const wchar_t* text;
        std::optional<std::uint32_t> address;
    } cases[] = {
        {L"203.0.113.7", 0xCB007107u}, {L"0.0.0.0", 0u}, {L"255.255.255.255", 0xFFFFFFFFu},
        {L"", std::nullopt},          {L"1.2.3", std::nullopt}, {L"1.2.3.4.5", std::nullopt},
        {L"1.2.3.256", std::nullopt}, {L"1..3.4", std::nullopt}, {L"a.b.c.d", std::nullopt},
        {L"1.2.3.4 ", std::nullopt},  {L"0001.2.3.4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDottedAddress(c.text), c.address) << c.text;
        // Only accepted texts are formatted back, and since they are canonical, each one must come
        // back unchanged.
        if (c.address) {
            EXPECT_EQ(FormatDottedAddress(*c.address), c.text);
        }
    }
}

TEST(ZoneStatusTest, MessageNamesTheNegotiatedPackage)
{
    // The package name goes into the format, which is appended to the message. An empty package
    // appends nothing, while an empty message still gets the suffix.
    EXPECT_EQ(StatusMessage(L"The operation completed successfully. (0)", L"Kerberos", L" [SPNEGO:%s]"),
              L"The operation completed successfully. (0) [SPNEGO:Kerberos]");
    EXPECT_EQ(StatusMessage(L"Refused (9005)", L"", L" [SPNEGO:%s]"), L"Refused (9005)");
    EXPECT_EQ(StatusMessage(L"", L"Negotiate", L" [SPNEGO:%s]"), L" [SPNEGO:Negotiate]");
    // A package name holding "%s" is shown as it is.
    EXPECT_EQ(StatusMessage(L"x", L"%s", L" [%s]"), L"x [%s]");
}

TEST(DnsAssistantTest, NextAndBackFollowTheChoices)
{
    // With a new server, the server page is visited and the zone page is visited only when chosen;
    // with an existing server, What leads straight to Zone.
    const AssistantChoice newWithZone{true, true};
    const AssistantChoice newWithoutZone{true, false};
    const AssistantChoice existing{false, true};
    const struct {
        const char* name;
        Step from;
        AssistantChoice choice;
        Step next;
        std::optional<Step> back;
    } cases[] = {
        {"new server: what", Step::What, newWithZone, Step::Server, std::nullopt},
        {"new server: server", Step::Server, newWithZone, Step::Zone, Step::What},
        {"new server: zone", Step::Zone, newWithZone, Step::Confirm, Step::Server},
        {"new server: confirm", Step::Confirm, newWithZone, Step::Confirm, Step::Zone},
        {"server only: server", Step::Server, newWithoutZone, Step::Confirm, Step::What},
        {"server only: confirm", Step::Confirm, newWithoutZone, Step::Confirm, Step::Server},
        {"existing server: what", Step::What, existing, Step::Zone, std::nullopt},
        {"existing server: zone", Step::Zone, existing, Step::Confirm, Step::What},
        {"existing server: confirm", Step::Confirm, existing, Step::Confirm, Step::Zone},
    };
    for (const auto& c : cases) {
        // NextStep is not asked from Confirm, the last page, but BackStep is; What has no Back at
        // all.
        if (c.from != Step::Confirm) {
            EXPECT_EQ(NextStep(c.from, c.choice), c.next) << c.name;
        }
        EXPECT_EQ(BackStep(c.from, c.choice), c.back) << c.name;
    }
}

TEST(DnsAssistantTest, AnExistingServerNeedsAnAccount)
{
    // Choosing an existing server is refused only when there are no accounts; a new server needs
    // none.
    EXPECT_EQ(CheckWhat(false, 0), std::optional<unsigned>(IDS_CREATE_ACCOUNT_FIRST));
    EXPECT_EQ(CheckWhat(false, 2), std::nullopt);
    EXPECT_EQ(CheckWhat(true, 0), std::nullopt);
}
