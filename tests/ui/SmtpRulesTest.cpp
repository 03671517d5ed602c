/*
 * Tests the SMTP rule checks without any window: CheckAccount and CheckEmail take field values and
 * the names of sibling items, and return either nullopt for accepted input or a Refusal pairing a
 * message string id with the field to focus. Each account case starts from one valid input and
 * changes a single field, so a case trips only one rule. ParseTimeout is tested on its own for its
 * 0 to 999 range and for refusing signs, blanks and overflow.
 */
#include "ui/SmtpRules.h"

#include <gtest/gtest.h>

#include "ui/rc/DnsSheetsIds.h"
#include "ui/rc/SheetIds.h"
#include "ui/rc/SmtpUiIds.h"

using namespace smtp_rules;

namespace {

// Names of the other items in the same list; name checks compare against these regardless of case,
// so "OFFICE" and the recipient "mail" both collide.
const std::vector<std::wstring> kOthers{L"mail", L"Office"};

// A baseline that passes every rule: port 25, no authentication, and empty strings for the other
// text fields, where an empty time-out reads as 0.
AccountInput ValidAccount()
{
    return {L"Home", L"smtp.example.org", L"25", L"me@example.org", L"", false, L"", L""};
}

}  // namespace

TEST(SmtpAccountRulesTest, EachWrongFieldGivesItsMessageAndFocus)
{
    // Each case has a name printed on failure, a change applied to a fresh valid input, and the
    // expected Check.
    struct Case {
        const char* name;
        void (*change)(AccountInput&);
        Check expected;
    };
    // An empty port is refused with the same message as 0, 65535 is the highest accepted port, and
    // a sender holding CR LF and a second SMTP command is refused as invalid; a login alone passes
    // because it only counts when authentication is ticked.
    const Case cases[] = {
        {"valid", [](AccountInput&) {}, std::nullopt},
        {"empty name", [](AccountInput& a) { a.name.clear(); }, Refusal{IDS_ACCOUNT_NAME_BLANK, Field::Name}},
        {"name not a key", [](AccountInput& a) { a.name = L"a\\b"; }, Refusal{IDS_ITEM_NAME_INVALID, Field::Name}},
        {"name taken, any case", [](AccountInput& a) { a.name = L"OFFICE"; }, Refusal{IDS_ACCOUNT_EXISTS, Field::Name}},
        {"empty server", [](AccountInput& a) { a.server.clear(); }, Refusal{IDS_SERVER_NAME_BLANK, Field::Server}},
        {"port 0", [](AccountInput& a) { a.port = L"0"; }, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {"port empty", [](AccountInput& a) { a.port.clear(); }, Refusal{IDS_SERVER_PORT_ZERO, Field::Port}},
        {"port too big", [](AccountInput& a) { a.port = L"65536"; }, Refusal{IDS_SERVER_PORT_RANGE, Field::Port}},
        {"port 65535", [](AccountInput& a) { a.port = L"65535"; }, std::nullopt},
        {"no sender", [](AccountInput& a) { a.email.clear(); }, Refusal{IDS_EMAIL_BLANK, Field::Email}},
        {"sender without @", [](AccountInput& a) { a.email = L"me"; }, Refusal{IDS_EMAIL_INVALID, Field::Email}},
        {"sender with a command", [](AccountInput& a) { a.email = L"me@x.org>\r\nRCPT TO:<y@z.org"; },
         Refusal{IDS_EMAIL_INVALID, Field::Email}},
        {"time-out 999", [](AccountInput& a) { a.timeout = L"999"; }, std::nullopt},
        {"time-out 1000", [](AccountInput& a) { a.timeout = L"1000"; }, Refusal{IDS_SMTP_TIMEOUT_RANGE, Field::Timeout}},
        {"login without authentication ignored", [](AccountInput& a) { a.login = L"x"; }, std::nullopt},
        {"authentication without login", [](AccountInput& a) { a.authenticate = true; a.password = L"p"; },
         Refusal{IDS_LOGIN_BLANK, Field::Login}},
        {"authentication without password", [](AccountInput& a) { a.authenticate = true; a.login = L"me"; },
         Refusal{IDS_PASSWORD_BLANK, Field::Password}},
        {"authentication complete",
         [](AccountInput& a) { a.authenticate = true; a.login = L"me"; a.password = L"p"; }, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid input, so no earlier change leaks into the next
        // case.
        AccountInput input = ValidAccount();
        c.change(input);
        EXPECT_EQ(CheckAccount(input, kOthers), c.expected) << c.name;
    }
    // The account's own name is not among the others.
    AccountInput own = ValidAccount();
    // "mail" is in kOthers, but only "Office" is passed here, so callers must leave the edited
    // account out of the list or it would collide with itself.
    own.name = L"mail";
    EXPECT_EQ(CheckAccount(own, {L"Office"}), std::nullopt);
}

TEST(SmtpAccountRulesTest, TimeOutsAreSecondsUpTo999)
{
    // Empty and "0" both read as 0 and leading zeros are accepted ("030" gives 30); 1000 is
    // refused, and so is a value too big for any integer type, which must fail rather than wrap
    // into range.
    EXPECT_EQ(ParseTimeout(L""), 0u);
    EXPECT_EQ(ParseTimeout(L"0"), 0u);
    EXPECT_EQ(ParseTimeout(L"030"), 30u);
    EXPECT_EQ(ParseTimeout(L"999"), 999u);
    EXPECT_EQ(ParseTimeout(L"1000"), std::nullopt);
    EXPECT_EQ(ParseTimeout(L"99999999999999999999"), std::nullopt);
    EXPECT_EQ(ParseTimeout(L"-1"), std::nullopt);
    EXPECT_EQ(ParseTimeout(L"1 0"), std::nullopt);
}

// A recipient name must be non-blank, not taken ("mail" is) and key-legal ("A]b" is not); the
// address must be a bare name@domain, so a display-name form, a missing domain and a newline are
// refused while a plus sign passes.
TEST(SmtpEmailRulesTest, EachWrongFieldGivesItsMessageAndFocus)
{
    const struct {
        EmailInput input;
        Check expected;
    } cases[] = {
        {{L"Ann", L"ann@example.org"}, std::nullopt},
        {{L"", L"ann@example.org"}, Refusal{IDS_USER_NAME_BLANK, Field::RecipientName}},
        {{L"mail", L"ann@example.org"}, Refusal{IDS_USER_EXISTS, Field::RecipientName}},
        {{L"A]b", L"ann@example.org"}, Refusal{IDS_ITEM_NAME_INVALID, Field::RecipientName}},
        {{L"Ann", L""}, Refusal{IDS_EMAIL_BLANK, Field::RecipientAddress}},
        {{L"Ann", L"Ann <ann@example.org>"}, Refusal{IDS_EMAIL_INVALID, Field::RecipientAddress}},
        {{L"Ann", L"ann@"}, Refusal{IDS_EMAIL_INVALID, Field::RecipientAddress}},
        {{L"Ann", L"ann@exa\nmple.org"}, Refusal{IDS_EMAIL_INVALID, Field::RecipientAddress}},
        {{L"Ann", L"ann+ip@example.org"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckEmail(c.input, kOthers), c.expected) << std::string(c.input.address.begin(), c.input.address.end());
}
