#pragma once
// One page of a property sheet or of an assistant. The page is a dialog
// (CQxDialog) whose template comes from the resource module; the sheet
// creates its window the first time the page is shown.
//
// Confirming a sheet runs in two steps over every page that was shown:
// OnValidate on each (the first refusal keeps the sheet open on that page),
// then OnApply on each. So a refusal on one page never leaves another
// page's values half applied.

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "ui/QxDialog.h"

class CQxPropertySheet;

class CQxPropertyPage : public CQxDialog {
public:
    // captionId 0 takes the caption of the template.
    explicit CQxPropertyPage(UINT templateId, UINT captionId = 0);

    UINT GetTemplateId() const { return m_templateId; }
    CQxPropertySheet* GetSheet() const { return m_sheet; }
    HWND GetSheetHwnd() const;
    // Makes this page the sheet's current page.
    void Activate() const;
    // The page's window exists (it was shown at least once).
    bool IsCreated() const { return GetHwnd() != nullptr; }

    // Shows a message on this page: the page comes to the front, the
    // message (a string id, warning by default) is shown and the control
    // gets the focus. Answers false, for OnValidate to return.
    bool Refuse(int controlId, UINT messageId, UINT icon = MB_ICONWARNING) const;

    // Used by the sheet.
    void Attach(CQxPropertySheet* sheet, int index);
    virtual PROPSHEETPAGEW Describe();
    bool Validate() { return OnValidate(); }
    void Apply() { OnApply(); }

protected:
    // The page became the current one; false refuses.
    virtual bool OnSetActive() { return true; }
    // The page is left for another; false keeps it.
    virtual bool OnKillActive() { return true; }
    // Checks what the user entered; false (after Refuse) keeps the sheet open.
    virtual bool OnValidate() { return true; }
    // Stores what the user entered (every page has passed OnValidate).
    virtual void OnApply() {}
    // The sheet was cancelled.
    virtual void OnReset() {}
    // Notifications of the page's controls (the sheet's own are handled here).
    virtual std::optional<LRESULT> OnControlNotify(NMHDR& header);

    std::optional<LRESULT> OnNotify(NMHDR& header) override;
    // Pages have no OK or Cancel of their own.
    bool OnCommand(UINT id, UINT code, HWND control) override;

    // The caption text kept for PROPSHEETPAGE.
    std::wstring m_caption;

private:
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    UINT m_captionId;
    CQxPropertySheet* m_sheet = nullptr;
    int m_index = 0;
};
