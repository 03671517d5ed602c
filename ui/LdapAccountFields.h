#pragma once
// The fields of an LDAP account on a page: name, server, port with "Use
// Defaults", attribute, bind name and password, and the security boxes
// the page has (LDAPS, clear-text logins, certificates) and the include
// box. The account page and the assistant's server page both show them.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/LdapFtpRules.h"

class CLdapAccount;
class CQxPropertyPage;

class CLdapAccountFields {
public:
    explicit CLdapAccountFields(CQxPropertyPage& page) : m_page(page) {}

    void Show(const CLdapAccount& account) const;
    // The page's commands of these fields; true when handled.
    bool OnCommand(UINT id, UINT code) const;
    // Checks the fields (others: the list's other accounts; the attribute
    // only when required); false after showing the refusal.
    bool Validate(const std::vector<std::wstring>& others, bool requireAttribute) const;
    // Stores the fields in the account (after Validate).
    void Apply(CLdapAccount& account) const;

    ldapftp_rules::LdapAccountInput Read() const;

private:
    CQxPropertyPage& m_page;
};
