/*
 * Checks the typed values of an SMTP account or e-mail item in a fixed order and returns the first
 * refusal: a message id with the field to focus, or nothing when all pass. Name checks go through
 * the DNS rules' NameRefusal and address checks through CSMTPAddress::IsSendable. ParseTimeout is
 * shared by the account check and its callers.
 */
#include "ui/SmtpRules.h"

#include "targets/SMTPAddress.h"
#include "ui/DnsRules.h"
#include "ui/rc/DnsSheetsIds.h"
#include "ui/rc/SheetIds.h"
#include "ui/rc/SmtpUiIds.h"

namespace smtp_rules {

namespace {

Check CheckName(const std::wstring& name, const std::vector<std::wstring>& others, unsigned blankId,
                unsigned takenId, Field field)
{
    // NameRefusal is given both message ids and returns the message; this only attaches the field.
    if (const std::optional<unsigned> message = dns_rules::NameRefusal(name, others, blankId, takenId))
        return Refusal{*message, field};
    return std::nullopt;
}

Check CheckAddress(const std::wstring& address, Field field)
{
    // A blank address is told apart from a malformed one, so each gets its own message.
    if (address.empty())
        return Refusal{IDS_EMAIL_BLANK, field};
    if (!CSMTPAddress::IsSendable(address))
        return Refusal{IDS_EMAIL_INVALID, field};
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> ParseTimeout(std::wstring_view text)
{
    if (text.empty())
        return 0;
    std::uint32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        // Testing after each digit keeps the value at most 999*10+9 before the check, so it cannot
        // overflow however long the text is. For example, "1000" fails at its fourth digit, while
        // "0030" passes as 30.
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
        if (value > kMaxTimeout)
            return std::nullopt;
    }
    return value;
}

Check CheckAccount(const AccountInput& input, const std::vector<std::wstring>& others)
{
    if (Check name = CheckName(input.name, others, IDS_ACCOUNT_NAME_BLANK, IDS_ACCOUNT_EXISTS, Field::Name))
        return name;
    if (input.server.empty())
        return Refusal{IDS_SERVER_NAME_BLANK, Field::Server};
    const std::optional<std::uint32_t> port = dns_rules::ParsePort(input.port);
    // A port that ParsePort rejects is reported as zero when it is empty or only zeros, such as
    // "000", and as out of range otherwise.
    if (!port && (input.port.empty() || input.port.find_first_not_of(L'0') == std::wstring::npos))
        return Refusal{IDS_SERVER_PORT_ZERO, Field::Port};
    if (!port)
        return Refusal{IDS_SERVER_PORT_RANGE, Field::Port};
    if (Check sender = CheckAddress(input.email, Field::Email))
        return sender;
    // Only validity matters here; the parsed seconds are not kept.
    if (!ParseTimeout(input.timeout))
        return Refusal{IDS_SMTP_TIMEOUT_RANGE, Field::Timeout};
    if (input.authenticate && input.login.empty())
        return Refusal{IDS_LOGIN_BLANK, Field::Login};
    if (input.authenticate && input.password.empty())
        return Refusal{IDS_PASSWORD_BLANK, Field::Password};
    return std::nullopt;
}

Check CheckEmail(const EmailInput& input, const std::vector<std::wstring>& others)
{
    if (Check name = CheckName(input.name, others, IDS_USER_NAME_BLANK, IDS_USER_EXISTS, Field::RecipientName))
        return name;
    return CheckAddress(input.address, Field::RecipientAddress);
}

}  // namespace smtp_rules
