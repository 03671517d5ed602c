#pragma once
// The rules of the LDAP and FTP pages that need no window: what each page
// refuses (the message and the field that gets the focus) and what the
// account's authentication box and the file's template box store.

#include <optional>
#include <string>
#include <vector>

namespace ldapftp_rules {

enum class Field {
    Name, Server, Port, Attribute, Login, Password,   // accounts
    ScreenName, DistinguishedName, FileName,          // entries and files
};
struct Refusal {
    unsigned messageId;
    Field field;
    bool operator==(const Refusal&) const = default;
};
using Check = std::optional<Refusal>;

// ---- LDAP ----
struct LdapAccountInput {
    std::wstring name;
    std::wstring server;
    std::wstring port;        // as typed
    std::wstring attribute;
};
// others: the names of the list's other accounts. Name (146, not a key
// name, 170), server (202), port (183, range); the attribute (285) only
// where the page asks for it (the assistant's server page).
Check CheckLdapAccount(const LdapAccountInput& input, const std::vector<std::wstring>& others, bool requireAttribute);
// others: the names of the account's other entries. Screen name (205, not
// a key name, 169), distinguished name (284).
Check CheckEntry(const std::wstring& screenName, const std::wstring& distinguishedName,
                 const std::vector<std::wstring>& others);

// ---- FTP ----
struct FtpAccountInput {
    std::wstring name;
    std::wstring server;
    std::wstring port;        // as typed
    bool authentication = false;   // "This server requires authentication"
    std::wstring login;
    std::wstring password;
};
// Name, server and port as for LDAP; with authentication the login (147)
// and the password (148). The login and password go to the server as FTP
// commands: a line break in them is refused.
Check CheckFtpAccount(const FtpAccountInput& input, const std::vector<std::wstring>& others);
// The box starts checked exactly when a login is stored.
bool AuthenticationOnOpening(const std::wstring& storedLogin);
struct Credentials {
    std::wstring login;
    std::wstring password;
    bool operator==(const Credentials&) const = default;
};
// Without authentication nothing is stored.
Credentials StoredCredentials(const FtpAccountInput& input);

// others: the names of the account's other files. Screen name (205, not a
// key name, 169), file name (337; a line break is refused: the name goes to
// the server in a command).
Check CheckFtpFile(const std::wstring& screenName, const std::wstring& fileName,
                   const std::vector<std::wstring>& others);
// "Enable custom template files" starts checked exactly when an online
// template is stored.
bool CustomTemplatesOnOpening(const std::wstring& storedOnline);
struct Templates {
    std::wstring online;
    std::wstring offline;
    bool operator==(const Templates&) const = default;
};
// Unchecked on confirmation: no templates.
Templates StoredTemplates(bool custom, const Templates& chosen);

// Whether the text holds a control character (a line break, a NUL...).
bool HasControlCharacter(const std::wstring& text);

}  // namespace ldapftp_rules
