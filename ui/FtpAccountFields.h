#pragma once
// The fields of an FTP account on a page: name, server, port with "Use
// Defaults", passive mode, the authentication box with login and password,
// clear-text logins and, where the page has it, the include box. The
// account page and the assistant's server page both show them.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/LdapFtpRules.h"

class CFtpAccount;
class CQxPropertyPage;

class CFtpAccountFields {
public:
    explicit CFtpAccountFields(CQxPropertyPage& page) : m_page(page) {}

    void Show(const CFtpAccount& account) const;
    // The page's commands of these fields; true when handled.
    bool OnCommand(UINT id, UINT code) const;
    // others: the list's other accounts; false after showing the refusal.
    bool Validate(const std::vector<std::wstring>& others) const;
    // Stores the fields in the account (after Validate).
    void Apply(CFtpAccount& account) const;

    ldapftp_rules::FtpAccountInput Read() const;

private:
    // Login, password and clear-text logins only with authentication;
    // without it, login and password are emptied.
    void EnableAuthentication() const;

    CQxPropertyPage& m_page;
};
