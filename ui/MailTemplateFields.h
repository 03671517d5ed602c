#pragma once
// The custom subject and message templates of a page (the SMTP account's
// options and the e-mail address): "E&nable custom subject template:" with
// its text, and the custom message templates box with "&Configure...",
// which opens the template files dialog. An unticked box stores nothing.

#include <windows.h>

#include <string>

class CQxPropertyPage;

class CMailTemplateFields {
public:
    struct Values {
        std::wstring subject;
        std::wstring online;
        std::wstring offline;
    };

    explicit CMailTemplateFields(CQxPropertyPage& page) : m_page(page) {}

    // Fills the fields (WM_INITDIALOG): a box is ticked when it has a value.
    void Show(const Values& values);
    // The page's commands of these fields; true when handled.
    bool OnCommand(UINT id, UINT code);
    // What the page stores.
    Values Read() const;

private:
    bool IsTicked(int id) const;
    void UpdateControls() const;
    void Configure();

    CQxPropertyPage& m_page;
    std::wstring m_online;
    std::wstring m_offline;
};
