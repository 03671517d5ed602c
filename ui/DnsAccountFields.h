#pragma once
// The fields of a DNS account on a page: name, server, port, signing
// method and TSIG key (name and masked value), "Use Defaults" and, where
// the page has it, the include box. The account page and the assistant's
// server page both show them. A key clause as BIND writes it, pasted into
// either key field, fills the key name, the algorithm and the secret.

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
    // A pasted BIND key clause; false when the clipboard holds none.
    bool PasteKeyClause() const;
    static LRESULT CALLBACK KeyFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);

    CQxPropertyPage& m_page;
};
