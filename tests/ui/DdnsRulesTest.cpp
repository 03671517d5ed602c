// The checks of the dynamic DNS sheets and assistant: each page's input
// gives the message of its first fault and the field to correct, a host
// name typed with the service domain is cut to its label, and the texts
// the pages show for services and user settings.

#include "ui/DdnsRules.h"

#include <gtest/gtest.h>

#include "ddns/Parameter.h"
#include "ddns/ServiceDefinition.h"
#include "ui/rc/DdnsSheetsIds.h"
#include "ui/rc/SheetIds.h"

using namespace ddns_rules;

namespace {

// A service domain: a host name typed with ".fictional.test" appended is cut back to its label.
const CDomain kServiceDomain{L"fictional.test", true, true};
// A fixed domain: the cases expect hosts on it to be neither own-domain nor selectable.
const CDomain kStaticDomain{L"static.fictional.test", false, false};
// The entry with an empty domain name lets the user type a domain of their own in the entry's
// typed-domain field.
const CDomain kOwnDomain{L"", true, true};

// Each row names the first refusal expected and, where the check got far enough, the host name and
// domain it settles on.
TEST(DdnsRules, HostPageRefusesInOrderAndCutsTheServiceDomain)
{
    // hostName and domain are the values CheckHost is expected to produce, not what was typed.
    struct Case {
        HostEntry entry;
        unsigned message;
        Field field;
        std::wstring hostName;
        std::wstring domain;
    };
    // Screen names already in use; the second row shows the comparison ignores case ("office"
    // against "Office").
    const std::vector<std::wstring> taken{L"Office"};
    const Case cases[] = {
        {{L"", L"", &kServiceDomain, L"", taken}, IDS_SCREEN_NAME_BLANK, Field::ScreenName, L"", L""},
        {{L"office", L"home", &kServiceDomain, L"", taken}, IDS_NAME_EXISTS, Field::ScreenName, L"", L""},
        {{L"Home", L"", &kServiceDomain, L"", taken}, IDS_HOST_NAME_BLANK, Field::HostName, L"", L"fictional.test"},
        // The whole domain typed as the host name leaves nothing.
        {{L"Home", L"fictional.test", &kServiceDomain, L"", taken}, IDS_HOST_NAME_BLANK, Field::HostName, L"",
         L"fictional.test"},
        {{L"Home", L"home.fictional.test", &kServiceDomain, L"", taken}, 0, Field::None, L"home", L"fictional.test"},
        // Letter case counts when the domain is looked for.
        {{L"Home", L"home.FICTIONAL.test", &kServiceDomain, L"", taken}, 0, Field::None, L"home.FICTIONAL.test",
         L"fictional.test"},
        {{L"Home", L"", &kOwnDomain, L"", taken}, IDS_DOMAIN_NAME_BLANK, Field::Domain, L"", L""},
        // An own domain may stand alone (the host is the domain itself).
        {{L"Home", L"", &kOwnDomain, L"example.org", taken}, 0, Field::None, L"", L"example.org"},
        {{L"Home", L"www", &kStaticDomain, L"typed.org", taken}, 0, Field::None, L"www", L"static.fictional.test"},
    };
    // Rows are checked in the order listed, and SCOPED_TRACE tags each failure with its screen
    // name and host.
    for (const Case& c : cases) {
        const HostCheck check = CheckHost(c.entry);
        SCOPED_TRACE(testing::Message() << "screen name '" << c.entry.screenName << "', host '" << c.entry.hostName
                                        << "'");
        EXPECT_EQ(check.refusal.messageId, c.message);
        EXPECT_EQ(check.refusal.field, c.field);
        // Host name and domain are compared only for rows that passed the screen-name checks; for
        // the two screen-name refusals they are not checked.
        if (c.message == 0 || c.message == IDS_HOST_NAME_BLANK || c.message == IDS_DOMAIN_NAME_BLANK) {
            EXPECT_EQ(check.hostName, c.hostName);
            EXPECT_EQ(check.domain, c.domain);
        }
    }
    // Typing a domain on the own-domain entry marks the result as an own domain.
    EXPECT_TRUE(CheckHost({L"Home", L"", &kOwnDomain, L"example.org", {}}).ownDomain);
    // A host on the static domain is neither own-domain nor selectable, while one on the service
    // domain is selectable.
    const HostCheck fixed = CheckHost({L"Home", L"www", &kStaticDomain, L"", {}});
    EXPECT_FALSE(fixed.ownDomain);
    EXPECT_FALSE(fixed.selectable);
    EXPECT_TRUE(CheckHost({L"Home", L"www", &kServiceDomain, L"", {}}).selectable);
}

// The second argument is the number of filled address fields: 1 to 3 are refused when the box is
// ticked, 0 passes (the address is stored empty), 4 passes, and an unticked box is never checked.
TEST(DdnsRules, AddressIsRefusedOnlyWhenTickedAndIncomplete)
{
    EXPECT_EQ(CheckAddress(true, 3), static_cast<unsigned>(IDS_INVALID_IP_ADDRESS));
    EXPECT_EQ(CheckAddress(true, 1), static_cast<unsigned>(IDS_INVALID_IP_ADDRESS));
    EXPECT_EQ(CheckAddress(true, 4), 0u);
    EXPECT_EQ(CheckAddress(true, 0), 0u);   // cleared: stored empty
    EXPECT_EQ(CheckAddress(false, 2), 0u);
}

// Refusals come in this order: blank name, name already taken (ignoring case: "FAMILY" against
// "Family"), blank login, then a blank password only when one is required.
TEST(DdnsRules, AccountSheetRefusesInOrder)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* login;
        bool passwordRequired;
        const wchar_t* password;
        unsigned message;
        Field field;
    };
    const std::vector<std::wstring> taken{L"Family"};
    const Case cases[] = {
        {L"", L"", true, L"", IDS_ACCOUNT_NAME_BLANK, Field::ScreenName},
        {L"FAMILY", L"", true, L"", IDS_ACCOUNT_EXISTS, Field::ScreenName},
        {L"Work", L"", true, L"", IDS_LOGIN_BLANK, Field::Login},
        {L"Work", L"alice", true, L"", IDS_PASSWORD_BLANK, Field::Password},
        {L"Work", L"alice", false, L"", 0, Field::None},
        {L"Work", L"alice", true, L"x", 0, Field::None},
    };
    for (const Case& c : cases) {
        const Refusal refusal = CheckAccount(c.name, taken, c.login, c.passwordRequired, c.password);
        EXPECT_EQ(refusal.messageId, c.message) << "name '" << c.name << "', login '" << c.login << "'";
        EXPECT_EQ(refusal.field, c.field);
    }
}

// Letter case counts: "Secret" against "secret" is refused with the mismatch message on the
// password field.
TEST(DdnsRules, AssistantLoginPageComparesThePasswordWithItsConfirmationExactly)
{
    struct Case {
        const wchar_t* login;
        bool passwordRequired;
        const wchar_t* password;
        const wchar_t* confirmation;
        unsigned message;
        Field field;
    };
    const Case cases[] = {
        {L"", true, L"a", L"a", IDS_LOGIN_BLANK, Field::Login},
        {L"alice", true, L"", L"", IDS_PASSWORD_BLANK, Field::Password},
        {L"alice", true, L"Secret", L"secret", IDS_PASSWORD_MISMATCH, Field::Password},
        {L"alice", true, L"Secret", L"Secret", 0, Field::None},
        {L"alice", false, L"", L"", 0, Field::None},
    };
    for (const Case& c : cases) {
        const Refusal refusal = CheckLogin(c.login, c.passwordRequired, c.password, c.confirmation);
        EXPECT_EQ(refusal.messageId, c.message) << "login '" << c.login << "', password '" << c.password << "'";
        EXPECT_EQ(refusal.field, c.field);
    }
}

// "work" clashes with "Work" regardless of case, while "Works" is a different name and passes.
TEST(DdnsRules, WhatPageChecksTheNewNameAndTheRoomLeftInAnAccount)
{
    const std::vector<std::wstring> accounts{L"Family", L"Work"};
    EXPECT_EQ(CheckNewAccountName(L"", accounts).messageId, static_cast<unsigned>(IDS_ACCOUNT_NAME_BLANK));
    EXPECT_EQ(CheckNewAccountName(L"work", accounts).messageId, static_cast<unsigned>(IDS_ACCOUNT_EXISTS));
    EXPECT_EQ(CheckNewAccountName(L"Works", accounts).messageId, 0u);

    struct Case {
        std::size_t hosts;
        int limit;
        bool refused;
    };
    // Room runs out when hosts reach a positive limit: 1 of 1 and 2 of 1 are refused, 0 of 1 and 1
    // of 2 pass, and a limit of 0 or -1 never refuses.
    const Case cases[] = {{0, 1, false}, {1, 1, true}, {2, 1, true}, {1, 2, false}, {5, 0, false}, {5, -1, false}};
    for (const Case& c : cases) {
        const Refusal refusal = CheckHostRoom(c.hosts, c.limit);
        EXPECT_EQ(refusal.messageId, c.refused ? static_cast<unsigned>(IDS_HOST_LIMIT_REACHED) : 0u)
            << c.hosts << " hosts, limit " << c.limit;
    }
}

// Back from the host page returns to the page that came before it in the chosen mode, and back
// from the confirmation returns to the account page only when no host is being added.
TEST(DdnsRules, BackButtonsFollowWhatTheAssistantBuilds)
{
    EXPECT_EQ(HostPageBack(Mode::NewHost), static_cast<unsigned>(IDD_WIZARD_WHAT_DDNS));
    EXPECT_EQ(HostPageBack(Mode::NewAccountWithHost), static_cast<unsigned>(IDD_WIZARD_DDNS_ACCOUNT));
    EXPECT_EQ(ConfirmationBack(Mode::NewAccount), static_cast<unsigned>(IDD_WIZARD_DDNS_ACCOUNT));
    EXPECT_EQ(ConfirmationBack(Mode::NewAccountWithHost), static_cast<unsigned>(IDD_WIZARD_HOST));
    EXPECT_EQ(ConfirmationBack(Mode::NewHost), static_cast<unsigned>(IDD_WIZARD_HOST));
}

// Letters, digits, '-', '.', '*', '@' and the control characters in the first string pass the
// filter; space, '_', '/', ':', a non-ASCII letter and '%' are refused.
TEST(DdnsRules, DomainBoxesTakeHostNameCharactersOnly)
{
    for (const wchar_t c : std::wstring(L"az09AZ-.*@\b\x16\x7F"))
        EXPECT_TRUE(IsDomainCharacter(c)) << static_cast<int>(c);
    for (const wchar_t c : std::wstring(L" _/:\x00E4%"))
        EXPECT_FALSE(IsDomainCharacter(c)) << static_cast<int>(c);
}

// ServerOfUrl keeps only the host: user info, path and query are dropped, and bracketed IPv6 keeps
// its brackets. Port: explicit if valid, else 80 for http and 443 for https regardless of case. A
// port above 65535 falls back to the default, other schemes give 0, and an empty URL gives an
// empty server.
TEST(DdnsRules, ServerAndPortOfARequestUrl)
{
    struct Case {
        const wchar_t* url;
        const wchar_t* server;
        unsigned port;
    };
    const Case cases[] = {
        {L"http://members.fictional.test/nic/update", L"members.fictional.test", 80},
        {L"HTTPS://fictional.test", L"fictional.test", 443},
        {L"https://user:pw@fictional.test:8443/x?y=1", L"fictional.test", 8443},
        {L"http://fictional.test:99999/", L"fictional.test", 80},
        {L"http://[2001:db8::1]/x", L"[2001:db8::1]", 80},
        {L"ftp://fictional.test/", L"fictional.test", 0},
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        const ServerAddress address = ServerOfUrl(c.url);
        EXPECT_EQ(address.server, c.server) << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
    }
}

// Only http and https URLs with a host count; file paths, bare host names, other schemes and a
// scheme with nothing after it are refused.
TEST(DdnsRules, OnlyWebUrlsAreOpened)
{
    EXPECT_TRUE(CServiceDefinition::IsWebUrl(L"http://www.fictional.test/"));
    EXPECT_TRUE(CServiceDefinition::IsWebUrl(L"HTTPS://www.fictional.test/"));
    for (const wchar_t* url : {L"file:///C:/Windows/notepad.exe", L"C:\\Windows\\notepad.exe", L"javascript:x",
                               L"www.fictional.test", L"http://", L""})
        EXPECT_FALSE(CServiceDefinition::IsWebUrl(url)) << url;
}

// Builds a typed, online setting named "record"; SetKind is called after value and items are
// assigned.
CParameter Setting(int kind, const wchar_t* value, std::vector<std::wstring> items = {})
{
    CParameter setting;
    setting.name = L"record";
    setting.value = value;
    setting.items = std::move(items);
    setting.flags = CParameter::kTyped | CParameter::kOnline;
    setting.SetKind(kind);
    return setting;
}

// Without a label the name stands in for both label and tip; with one, the tip fills "%s (%s)"
// with label and name and adds the description on a new line.
TEST(DdnsRules, UserSettingsShowTheirLabelTipAndValue)
{
    CParameter setting = Setting(param_kind::kString, L"x");
    EXPECT_EQ(SettingLabel(setting), L"record");
    EXPECT_EQ(SettingTip(setting, L"%s (%s)"), L"record");
    setting.label = L"Record ID";
    setting.description = L"The number shown on your account page.";
    EXPECT_EQ(SettingLabel(setting), L"Record ID");
    EXPECT_EQ(SettingTip(setting, L"%s (%s)"), L"Record ID (record)\nThe number shown on your account page.");

    // A boolean shows the first text when its value equals the first item ("on" gives "Enabled")
    // and the second text for the other item.
    const CParameter toggle = Setting(param_kind::kBoolean, L"on", {L"on", L"off"});
    EXPECT_EQ(SettingText(toggle, L"Enabled", L"Disabled", L"<IP address>"), L"Enabled");
    EXPECT_EQ(SettingText(Setting(param_kind::kBoolean, L"off", {L"on", L"off"}), L"Enabled", L"Disabled", L""),
              L"Disabled");
    // A cname holding "%ipaddr" shows the placeholder text, and CnameValue maps that placeholder
    // back to "%ipaddr"; any other value passes through both ways unchanged.
    EXPECT_EQ(SettingText(Setting(param_kind::kCname, L"%ipaddr"), L"", L"", L"<IP address>"), L"<IP address>");
    EXPECT_EQ(SettingText(Setting(param_kind::kCname, L"mail.example.org"), L"", L"", L"<IP address>"),
              L"mail.example.org");
    EXPECT_EQ(CnameValue(L"<IP address>", L"<IP address>"), L"%ipaddr");
    EXPECT_EQ(CnameValue(L"mail.example.org", L"<IP address>"), L"mail.example.org");

    // Leading zeros are dropped and an empty or all-zero entry becomes "0".
    EXPECT_EQ(NumberValue(L""), L"0");
    EXPECT_EQ(NumberValue(L"007"), L"7");
    EXPECT_EQ(NumberValue(L"000"), L"0");
    EXPECT_EQ(NumberValue(L"120"), L"120");
}

}  // namespace
