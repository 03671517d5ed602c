/*
 * Tests the window-free rules behind the setup pages: which update controls each set of boxes
 * enables, which proxy field is refused first and with which message, how a proxy entry is written
 * into the options, how a chosen program joins a command list, where the default log file goes,
 * and which report recipients are kept. The table-driven tests stream each case's name into every
 * expectation, so a failing row names itself.
 */
#include "ui/SetupRules.h"

#include <gtest/gtest.h>

#include "core/QxOptions.h"
#include "ui/rc/SheetIds.h"

using namespace setup_rules;

TEST(SetupRules, UpdateControlsFollowTheirBoxes)
{
    struct Case {
        const char* name;
        UpdateChecks checks;
        UpdateEnabling expected;
    };
    // The four boxes enable their own controls, but the attempts number needs both retry and limit
    // on, and "unlimited" shows only while limit is off: {false, false, true, true} gives attempts
    // enabled and showUnlimited false.
    const Case cases[] = {
        {"all off", {false, false, false, false}, {false, false, false, false, true}},
        {"time-out and in a row", {true, true, false, false}, {true, true, false, false, true}},
        {"limit without retry", {false, false, false, true}, {false, false, false, false, false}},
        {"retry unlimited", {false, false, true, false}, {false, false, true, false, true}},
        {"retry limited", {false, false, true, true}, {false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        const UpdateEnabling got = EnableUpdateControls(c.checks);
        EXPECT_EQ(got.timeoutNumber, c.expected.timeoutNumber) << c.name;
        EXPECT_EQ(got.inRowNumber, c.expected.inRowNumber) << c.name;
        EXPECT_EQ(got.retryControls, c.expected.retryControls) << c.name;
        EXPECT_EQ(got.attemptsNumber, c.expected.attemptsNumber) << c.name;
        EXPECT_EQ(got.showUnlimited, c.expected.showUnlimited) << c.name;
    }
}

TEST(SetupRules, ProxyRefusesTheFirstMissingField)
{
    struct Case {
        const char* name;
        ProxyEntry entry;
        ProxyField field;
        unsigned message;
    };
    // An entry reads: SOCKS on, version 5, server, port, user name, password. With SOCKS off
    // nothing else is checked. Blank server, user and password values count as missing even when
    // they hold only spaces. The port must lie in 1..65535, and both 0 and 65536 get the same
    // message. Version 4 never looks at the login.
    const Case cases[] = {
        {"off ignores the fields", {false, true, L"", 0, L"", L""}, ProxyField::None, 0},
        {"no server", {true, false, L"  ", 1080, L"", L""}, ProxyField::Server, IDS_SERVER_NAME_BLANK},
        {"port 0", {true, false, L"socks.test", 0, L"", L""}, ProxyField::Port, IDS_SERVER_PORT_ZERO},
        {"port beyond 65535", {true, false, L"socks.test", 65536, L"", L""}, ProxyField::Port, IDS_SERVER_PORT_ZERO},
        {"version 4 needs no login", {true, false, L"socks.test", 1080, L"", L""}, ProxyField::None, 0},
        {"version 5 without user", {true, true, L"socks.test", 1080, L" ", L"pw"}, ProxyField::UserName,
         IDS_USER_NAME_BLANK},
        {"version 5 without password", {true, true, L"socks.test", 1080, L"ann", L""}, ProxyField::Password,
         IDS_PASSWORD_BLANK},
        {"version 5 complete", {true, true, L"socks.test", 65535, L"ann", L"pw"}, ProxyField::None, 0},
    };
    for (const Case& c : cases) {
        // A field of None together with message 0 means the entry is accepted.
        const Refusal refusal = CheckProxy(c.entry);
        EXPECT_EQ(refusal.field, c.field) << c.name;
        EXPECT_EQ(refusal.messageId, c.message) << c.name;
    }
}

TEST(SetupRules, ProxyStoredAsTypeWithSocksOffClearingEverything)
{
    CQxOptions options;
    // Server and user name come back trimmed. The version-5 flag gives type 2.
    StoreProxy({true, true, L" socks.test ", 1085, L"ann", L" pw "}, options);
    EXPECT_EQ(options.proxyType, 2u);
    EXPECT_EQ(options.proxyServer, L"socks.test");
    EXPECT_EQ(options.proxyPort, 1085u);
    EXPECT_EQ(options.proxyUserName, L"ann");
    EXPECT_EQ(options.proxyPassword, L" pw ");   // a password is taken as typed

    // Without version 5 the type is 1, and the other fields are stored as given.
    StoreProxy({true, false, L"socks.test", 1085, L"ann", L"pw"}, options);
    EXPECT_EQ(options.proxyType, 1u);

    // SOCKS off gives type 0 and resets everything, even though the entry still carries values:
    // the port falls back to 1080 and the texts are emptied.
    StoreProxy({false, true, L"socks.test", 1085, L"ann", L"pw"}, options);
    EXPECT_EQ(options.proxyType, 0u);
    EXPECT_EQ(options.proxyPort, 1080u);
    EXPECT_EQ(options.proxyServer, L"");
    EXPECT_EQ(options.proxyUserName, L"");
    EXPECT_EQ(options.proxyPassword, L"");
}

TEST(SetupRules, ChosenProgramJoinsTheCommandList)
{
    struct Case {
        const wchar_t* before;
        const wchar_t* path;
        const wchar_t* after;
    };
    // A path with a space is quoted. A non-empty list gets "; " before the new program, unless it
    // already ends in ';', in which case the program follows with no space.
    const Case cases[] = {
        {L"", L"C:\\Tools\\notify.exe", L"C:\\Tools\\notify.exe"},
        {L"", L"C:\\Program Files\\Mail\\mail.exe", L"\"C:\\Program Files\\Mail\\mail.exe\""},
        {L"a.exe %ipaddr", L"b.exe", L"a.exe %ipaddr; b.exe"},
        {L"a.exe;", L"C:\\My Tools\\b.exe", L"a.exe;\"C:\\My Tools\\b.exe\""},
    };
    for (const Case& c : cases) {
        std::wstring commands = c.before;
        EXPECT_TRUE(AppendProgram(commands, c.path)) << c.path;
        EXPECT_EQ(commands, c.after) << c.path;
    }

    std::wstring commands = L"a.exe";
    // A path holding ';' is refused and the list is left as it was.
    EXPECT_FALSE(AppendProgram(commands, L"C:\\odd;name\\run.exe"));   // would run "C:\odd" and "name\run.exe"
    EXPECT_EQ(commands, L"a.exe");
}

TEST(SetupRules, DefaultLogFileIsInTheDocumentsFolder)
{
    EXPECT_EQ(DefaultLogPath(L"C:\\Users\\ann\\Documents"), L"C:\\Users\\ann\\Documents\\quorvex.txt");
    // A folder that already ends in a backslash gets no second one.
    EXPECT_EQ(DefaultLogPath(L"D:\\"), L"D:\\quorvex.txt");
}

TEST(SetupRules, ReportIsSentOnlyToTheRecipientsLeft)
{
    // A blank row would end the stored list early: everything after it would be lost.
    ReportSetting setting = TakeReportSetting(true, {L"ann@example.net", L"  ", L" bob@example.org "});
    // Blank rows are dropped and the remaining addresses are trimmed.
    EXPECT_TRUE(setting.send);
    EXPECT_EQ(setting.addresses, (std::vector<std::wstring>{L"ann@example.net", L"bob@example.org"}));

    // When no address is left, sending is switched off.
    setting = TakeReportSetting(true, {L"", L" "});
    EXPECT_FALSE(setting.send);
    EXPECT_TRUE(setting.addresses.empty());

    // With sending off, the addresses are kept as given.
    setting = TakeReportSetting(false, {L"ann@example.net"});
    EXPECT_FALSE(setting.send);
    EXPECT_EQ(setting.addresses.size(), 1u);
}
