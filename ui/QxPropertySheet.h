#pragma once
// A modal property sheet of the program's pages (CQxPropertyPage): the
// caption from the string table (or a text), the program's icon, no Apply
// button. The result tells whether the user confirmed it.

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "util/UniqueHandle.h"

class CQxPropertyPage;

class CQxPropertySheet {
public:
    // captionId 0: set the caption with SetCaption.
    explicit CQxPropertySheet(UINT captionId);
    CQxPropertySheet(const CQxPropertySheet&) = delete;
    CQxPropertySheet& operator=(const CQxPropertySheet&) = delete;
    virtual ~CQxPropertySheet();

    // The pages in order; the sheet does not own them.
    void AddPage(CQxPropertyPage& page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CQxPropertyPage* GetPage(int index) const { return m_pages[static_cast<std::size_t>(index)]; }
    void SetCaption(std::wstring caption) { m_caption = std::move(caption); }
    const std::wstring& GetCaption() const { return m_caption; }
    void SetStartPage(int index) { m_startPage = index; }
    // A "?" button in the title bar (context help).
    void SetContextHelp(bool on) { m_contextHelp = on; }

    // Runs the sheet; IDOK when the user confirmed it, IDCANCEL otherwise
    // (-1 when it could not be shown).
    virtual INT_PTR DoModal(HWND owner);
    HWND GetHwnd() const { return m_window; }

    // Used by the pages: OK was pressed. Validates every page that was shown,
    // then applies each; false when a page refused.
    bool ApplyPages();
    // Cancel was pressed.
    void OnPagesReset() { m_reset = true; }

protected:
    // The sheet's window exists (before the first page is shown).
    virtual void OnInitialized() {}
    // Adds what a kind of sheet needs to the header.
    virtual void DescribeSheet(PROPSHEETHEADERW& header) { (void)header; }
    // The sheet's window is being destroyed.
    virtual void OnSheetDestroyed() {}
    // Runs PropertySheetW with the header and pages described.
    INT_PTR RunSheet(HWND owner);

    bool WasApplied() const { return m_applied; }
    bool WasReset() const { return m_reset; }

private:
    static int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam);
    static LRESULT CALLBACK SheetSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR data);

    UINT m_captionId;
    std::wstring m_caption;
    std::vector<CQxPropertyPage*> m_pages;
    int m_startPage = 0;
    bool m_contextHelp = false;
    HWND m_window = nullptr;
    bool m_applied = false;
    bool m_reset = false;
    UniqueIcon m_largeIcon;
    UniqueIcon m_smallIcon;
};
