#pragma once
// The fields of an SMTP account on a page: name, server, port with
// "&Use Defaults", sender address, the login with its password and whether
// it may go unencrypted; on the account sheet also the time-out, the
// certificate opt-out and the include box. The account page and the
// assistant's server page both show them.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/SmtpRules.h"

class CQxPropertyPage;
class CSmtpAccount;

class CSmtpAccountFields {
public:
    explicit CSmtpAccountFields(CQxPropertyPage& page) : m_page(page) {}

    // Fills the fields from the account (WM_INITDIALOG).
    void Show(const CSmtpAccount& account) const;
    // The page's commands of these fields; true when handled.
    bool OnCommand(UINT id, UINT code) const;
    // Checks the fields (others: the list's other accounts); false after
    // showing the refusal.
    bool Validate(const std::vector<std::wstring>& others) const;
    // Stores the fields in the account (after Validate).
    void Apply(CSmtpAccount& account) const;

    smtp_rules::AccountInput Read() const;

private:
    bool IsTicked(int id) const;
    void SetTicked(int id, bool ticked) const;
    // The login fields are for authentication alone.
    void EnableLogin() const;

    CQxPropertyPage& m_page;
};
