#pragma once
// The fields of an e-mail address on a page: the recipient's name and
// address, and "&Select..." which fills both from the address book of the
// system's mail client. The e-mail page and the assistant's page show them.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/SmtpRules.h"

class CEmail;
class CQxPropertyPage;

class CEmailFields {
public:
    explicit CEmailFields(CQxPropertyPage& page) : m_page(page) {}

    void Show(const CEmail& email) const;
    bool OnCommand(UINT id, UINT code) const;
    // others: the names of the account's other addresses.
    bool Validate(const std::vector<std::wstring>& others) const;
    void Apply(CEmail& email) const;

    smtp_rules::EmailInput Read() const;

private:
    // "&Select...": without a mail client, or when its address book fails,
    // a message says so and the fields stay as they are.
    void Select() const;

    CQxPropertyPage& m_page;
};
