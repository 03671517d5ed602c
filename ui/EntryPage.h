#pragma once
// The general page of a directory entry's property sheet ("Directory
// Entry Properties"): screen name and distinguished name; the sheet's last
// page is the entry's connections. The assistant's entry page shows the
// same fields (Show, Validate, Apply on any page of them).

#include <string>
#include <vector>

#include "ui/QxPropertyPage.h"

class CEntry;

class CEntryPage : public CQxPropertyPage {
public:
    explicit CEntryPage(CEntry& entry);

    // The entry's sheet opened at page firstPage; true when confirmed.
    static bool Edit(CEntry& entry, int firstPage, HWND owner);

    static void ShowFields(const CQxPropertyPage& page, const CEntry& entry);
    // others: the names of the account's other entries.
    static bool ValidateFields(const CQxPropertyPage& page, const std::vector<std::wstring>& others);
    static void ApplyFields(const CQxPropertyPage& page, CEntry& entry);

protected:
    bool OnInitDialog() override;
    bool OnValidate() override;
    void OnApply() override;

private:
    CEntry& m_entry;
};
