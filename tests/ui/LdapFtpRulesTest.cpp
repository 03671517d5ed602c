// The rules of the LDAP and FTP pages: what each page refuses and with
// which field, and what the authentication and template boxes store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/LdapFtpRules.h"
#include "ui/rc/AssistantsIds.h"
#include "ui/rc/DnsSheetsIds.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "ui/rc/SheetIds.h"

using ldapftp_rules::Check;
using ldapftp_rules::Field;
using ldapftp_rules::Refusal;

namespace {

// The names of other accounts; "office" and "BACKUP" are refused against them, so comparison
// ignores case.
const std::vector<std::wstring> kOthers = {L"Office", L"Backup"};

// Keeps only the low byte of each character, which is enough for the ASCII texts shown in failure
// messages.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

TEST(LdapFtpRulesTest, LdapAccountChecksNameServerPortAndTheAttributeWhereRequired)
{
    // Each case breaks one rule, and the refusal names that field: a blank, taken or backslashed
    // name, a blank server, a port of "0" or empty, a port of 70000, or a blank attribute only
    // when requireAttribute is set.
    const struct {
        ldapftp_rules::LdapAccountInput input;
        bool requireAttribute;
        Check expected;
    } cases[] = {
        {{L"Dir", L"ldap.example.test", L"389", L""}, false, std::nullopt},
        {{L"Dir", L"ldap.example.test", L"389", L"description"}, true, std::nullopt},
        {{L"", L"ldap.example.test", L"389", L"a"}, true, Refusal{IDS_ACCOUNT_NAME_BLANK, Field::Name}},
        {{L"office", L"ldap.example.test", L"389", L"a"}, true, Refusal{IDS_ACCOUNT_EXISTS, Field::Name}},
        {{L"a\\b", L"ldap.example.test", L"389", L"a"}, true, Refusal{IDS_ITEM_NAME_INVALID, Field::Name}},
        {{L"Dir", L"", L"389", L"a"}, true, Refusal{IDS_SERVER_NAME_BLANK, Field::Server}},
        {{L"Dir", L"ldap.example.test", L"0", L"a"}, true, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {{L"Dir", L"ldap.example.test", L"", L"a"}, true, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {{L"Dir", L"ldap.example.test", L"70000", L"a"}, true, Refusal{IDS_SERVER_PORT_RANGE, Field::Port}},
        {{L"Dir", L"ldap.example.test", L"636", L""}, true, Refusal{IDS_ATTRIBUTE_BLANK, Field::Attribute}},
    };
    // A Check is either nullopt for acceptance or the Refusal with its message id and field.
    for (const auto& c : cases)
        EXPECT_EQ(ldapftp_rules::CheckLdapAccount(c.input, kOthers, c.requireAttribute), c.expected)
            << Narrow(c.input.name) << " " << Narrow(c.input.server) << ":" << Narrow(c.input.port);
}

TEST(LdapFtpRulesTest, EntryNeedsAFreeScreenNameAndADistinguishedName)
{
    EXPECT_EQ(ldapftp_rules::CheckEntry(L"Home", L"cn=home,dc=example,dc=test", kOthers), std::nullopt);
    // The screen name is checked against kOthers and must not be blank; the distinguished name
    // must only be non-empty.
    EXPECT_EQ(ldapftp_rules::CheckEntry(L"", L"cn=home", kOthers), (Refusal{IDS_SCREEN_NAME_BLANK, Field::ScreenName}));
    EXPECT_EQ(ldapftp_rules::CheckEntry(L"BACKUP", L"cn=home", kOthers), (Refusal{IDS_NAME_EXISTS, Field::ScreenName}));
    EXPECT_EQ(ldapftp_rules::CheckEntry(L"Home", L"", kOthers), (Refusal{IDS_DN_BLANK, Field::DistinguishedName}));
}

TEST(LdapFtpRulesTest, FtpAccountAsksForCredentialsOnlyWithAuthenticationAndRefusesLineBreaks)
{
    // With authentication off the login and password are ignored even with line breaks; with it
    // on, a blank one or one with CR, LF or NUL is refused.
    const struct {
        ldapftp_rules::FtpAccountInput input;
        Check expected;
    } cases[] = {
        {{L"Web", L"ftp.example.test", L"21", false, L"", L""}, std::nullopt},
        // Without authentication whatever the boxes hold does not matter.
        {{L"Web", L"ftp.example.test", L"21", false, L"a\r\nb", L""}, std::nullopt},
        {{L"Web", L"ftp.example.test", L"21", true, L"user", L"pw"}, std::nullopt},
        {{L"Web", L"", L"21", true, L"user", L"pw"}, Refusal{IDS_SERVER_NAME_BLANK, Field::Server}},
        {{L"Web", L"ftp.example.test", L"0", true, L"user", L"pw"}, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {{L"Web", L"ftp.example.test", L"21", true, L"", L"pw"}, Refusal{IDS_LOGIN_BLANK, Field::Login}},
        {{L"Web", L"ftp.example.test", L"21", true, L"user", L""}, Refusal{IDS_PASSWORD_BLANK, Field::Password}},
        {{L"Web", L"ftp.example.test", L"21", true, L"user\r\nDELE x", L"pw"},
         Refusal{IDS_CONTROL_CHARACTERS, Field::Login}},
        {{L"Web", L"ftp.example.test", L"21", true, L"user", L"pw\nQUIT"},
         Refusal{IDS_CONTROL_CHARACTERS, Field::Password}},
        {{L"Web", L"ftp.example.test", L"21", true, L"user", std::wstring(L"p\0w", 3)},
         Refusal{IDS_CONTROL_CHARACTERS, Field::Password}},
    };
    // The NUL case is built with an explicit length of 3, since a plain literal would end at the
    // NUL.
    for (const auto& c : cases)
        EXPECT_EQ(ldapftp_rules::CheckFtpAccount(c.input, kOthers), c.expected)
            << Narrow(c.input.server) << " auth=" << c.input.authentication << " " << Narrow(c.input.login);
}

// Authentication starts ticked only when a stored login is non-empty, and the entered pair is
// stored only while it stays ticked, otherwise an empty pair.
TEST(LdapFtpRulesTest, FtpCredentialsAreStoredOnlyWithAuthentication)
{
    EXPECT_FALSE(ldapftp_rules::AuthenticationOnOpening(L""));
    EXPECT_TRUE(ldapftp_rules::AuthenticationOnOpening(L"user"));
    ldapftp_rules::FtpAccountInput input{L"Web", L"ftp.example.test", L"21", true, L"user", L"pw"};
    EXPECT_EQ(ldapftp_rules::StoredCredentials(input), (ldapftp_rules::Credentials{L"user", L"pw"}));
    input.authentication = false;
    EXPECT_EQ(ldapftp_rules::StoredCredentials(input), ldapftp_rules::Credentials{});
}

TEST(LdapFtpRulesTest, FtpFileNeedsAFreeScreenNameAndAFileNameWithoutLineBreaks)
{
    // Blanks and slashes are allowed in the file name, but CR, LF, tab and DEL are all refused as
    // control characters.
    const struct {
        std::wstring screenName;
        std::wstring fileName;
        Check expected;
    } cases[] = {
        {L"Home", L"www/ip.txt", std::nullopt},
        {L"Home", L"dir with blanks/ip file.htm", std::nullopt},
        {L"", L"ip.txt", Refusal{IDS_SCREEN_NAME_BLANK, Field::ScreenName}},
        {L"office", L"ip.txt", Refusal{IDS_NAME_EXISTS, Field::ScreenName}},
        {L"Home", L"", Refusal{IDS_FILE_NAME_BLANK, Field::FileName}},
        {L"Home", L"ip.txt\r\nDELE index.html", Refusal{IDS_CONTROL_CHARACTERS, Field::FileName}},
        {L"Home", L"ip\t.txt", Refusal{IDS_CONTROL_CHARACTERS, Field::FileName}},
        {L"Home", L"ip\x7f.txt", Refusal{IDS_CONTROL_CHARACTERS, Field::FileName}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ldapftp_rules::CheckFtpFile(c.screenName, c.fileName, kOthers), c.expected)
            << Narrow(c.screenName) << " | " << Narrow(c.fileName);
}

// Like the credentials, the custom box opens ticked when a template path is stored and keeps the
// chosen pair only while ticked.
TEST(LdapFtpRulesTest, TemplatesAreKeptOnlyWhileTheBoxIsTicked)
{
    EXPECT_FALSE(ldapftp_rules::CustomTemplatesOnOpening(L""));
    EXPECT_TRUE(ldapftp_rules::CustomTemplatesOnOpening(L"C:\\t\\ip.htm"));
    const ldapftp_rules::Templates chosen{L"C:\\t\\on.htm", L"C:\\t\\off.htm"};
    EXPECT_EQ(ldapftp_rules::StoredTemplates(true, chosen), chosen);
    EXPECT_EQ(ldapftp_rules::StoredTemplates(false, chosen), ldapftp_rules::Templates{});
}
