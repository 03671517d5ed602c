#pragma once
// The fields of a DNS account on a page: name, server, port, signing
// method and TSIG key (name and masked value), "Use Defaults" and, where
// the page has it, the include box. The account page and the assistant's
// server page both show them.

#include <windows.h>

#include "ui/DnsRules.h"

class CDnsAccount;
class CQxPropertyPage;

class CDnsAccountFields {
public:
    explicit CDnsAccountFields(CQxPropertyPage& page) : m_page(page) {}

    // Fills the fields from the account (WM_INITDIALOG).
    void Show(const CDnsAccount& account) const;
    // The page's commands of these fields; true when handled.
    bool OnCommand(UINT id, UINT code) const;
    // Checks the fields against the rules (others: the list's other
    // accounts); false after showing the refusal.
    bool Validate(const std::vector<std::wstring>& others) const;
    // Stores the fields in the account (after Validate).
    void Apply(CDnsAccount& account) const;

    dns_rules::AccountInput Read() const;
    int SelectedMethod() const;

private:
    // The key fields are for TSIG alone.
    void EnableKey() const;

    CQxPropertyPage& m_page;
};
