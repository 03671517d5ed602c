/*
 * Window-free checks for the LDAP and FTP pages. Each check runs its rules in a fixed order and
 * returns the first refusal, or nullopt when all pass. Name, server and port go through the
 * dns_rules checks, whose refusals are translated to this namespace's Field; the other rules test
 * for empty text and control characters. The remaining functions decide the starting state of the
 * authentication and template boxes and what gets stored.
 */
#include "ui/LdapFtpRules.h"

#include "ui/DnsRules.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "ui/rc/AssistantsIds.h"
#include "ui/rc/SheetIds.h"

namespace ldapftp_rules {

namespace {

Field FieldOf(dns_rules::Field field)
{
    switch (field) {
    case dns_rules::Field::Server: return Field::Server;
    case dns_rules::Field::Port: return Field::Port;
    case dns_rules::Field::ScreenName: return Field::ScreenName;
    // Any other DNS field is reported on the name control.
    default: return Field::Name;
    }
}

Check FromDns(const dns_rules::Check& check)
{
    if (!check)
        return std::nullopt;
    return Refusal{check->messageId, FieldOf(check->field)};
}

// Name, server and port: the checks every server account shares.
Check CheckServer(const std::wstring& name, const std::wstring& server, const std::wstring& port,
                  const std::vector<std::wstring>& others)
{
    dns_rules::AccountInput account;
    account.name = name;
    account.server = server;
    account.port = port;
    // The method is fixed to kUnsecure, so only the name, server and port come from the page.
    account.method = dns_rules::kUnsecure;
    return FromDns(dns_rules::CheckAccount(account, others));
}

}  // namespace

bool HasControlCharacter(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c < L' ' || c == 0x7F)
            return true;
    return false;
}

Check CheckLdapAccount(const LdapAccountInput& input, const std::vector<std::wstring>& others, bool requireAttribute)
{
    if (Check server = CheckServer(input.name, input.server, input.port, others))
        return server;
    if (requireAttribute && input.attribute.empty())
        return Refusal{IDS_ATTRIBUTE_BLANK, Field::Attribute};
    return std::nullopt;
}

Check CheckEntry(const std::wstring& screenName, const std::wstring& distinguishedName,
                 const std::vector<std::wstring>& others)
{
    if (Check name = FromDns(dns_rules::CheckScreenName(screenName, others)))
        return name;
    if (distinguishedName.empty())
        return Refusal{IDS_DN_BLANK, Field::DistinguishedName};
    return std::nullopt;
}

Check CheckFtpAccount(const FtpAccountInput& input, const std::vector<std::wstring>& others)
{
    if (Check server = CheckServer(input.name, input.server, input.port, others))
        return server;
    // Without authentication the login and password are not checked at all, even when filled in.
    if (!input.authentication)
        return std::nullopt;
    // The order decides the focus: an empty login with a bad password reports the login first.
    if (input.login.empty())
        return Refusal{IDS_LOGIN_BLANK, Field::Login};
    if (HasControlCharacter(input.login))
        return Refusal{IDS_CONTROL_CHARACTERS, Field::Login};
    if (input.password.empty())
        return Refusal{IDS_PASSWORD_BLANK, Field::Password};
    if (HasControlCharacter(input.password))
        return Refusal{IDS_CONTROL_CHARACTERS, Field::Password};
    return std::nullopt;
}

bool AuthenticationOnOpening(const std::wstring& storedLogin)
{
    return !storedLogin.empty();
}

Credentials StoredCredentials(const FtpAccountInput& input)
{
    // With authentication unchecked, empty credentials are stored, so AuthenticationOnOpening
    // shows the box unchecked next time.
    if (!input.authentication)
        return {};
    return {input.login, input.password};
}

Check CheckFtpFile(const std::wstring& screenName, const std::wstring& fileName,
                   const std::vector<std::wstring>& others)
{
    if (Check name = FromDns(dns_rules::CheckScreenName(screenName, others)))
        return name;
    if (fileName.empty())
        return Refusal{IDS_FILE_NAME_BLANK, Field::FileName};
    if (HasControlCharacter(fileName))
        return Refusal{IDS_CONTROL_CHARACTERS, Field::FileName};
    return std::nullopt;
}

bool CustomTemplatesOnOpening(const std::wstring& storedOnline)
{
    return !storedOnline.empty();
}

Templates StoredTemplates(bool custom, const Templates& chosen)
{
    // Unchecked, both templates are emptied, so CustomTemplatesOnOpening shows the box unchecked
    // next time.
    if (!custom)
        return {};
    return chosen;
}

}  // namespace ldapftp_rules
