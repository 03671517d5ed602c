#pragma once
// The base of every dialog of the program, modal or modeless. The window
// keeps a pointer to its object in its user data from WM_INITDIALOG on and
// hands every message to the object's virtual handlers. The template comes
// from the resource module (the program, or the language library in use).

#include <windows.h>

#include <optional>
#include <string>

class CQxDialog {
public:
    explicit CQxDialog(UINT templateId) : m_templateId(templateId) {}
    CQxDialog(const CQxDialog&) = delete;
    CQxDialog& operator=(const CQxDialog&) = delete;
    // A modeless window still open is destroyed.
    virtual ~CQxDialog();

    // Runs the dialog modally; its result (EndDialog), or -1 when it could
    // not be created.
    INT_PTR DoModal(HWND owner);
    // Creates the dialog modeless (hidden unless its template is visible);
    // false when it cannot be created.
    bool Create(HWND owner);
    void Destroy();

    HWND GetHwnd() const { return m_window; }
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    std::wstring GetItemText(int id) const;
    void SetItemText(int id, const std::wstring& text) const;
    bool IsModal() const { return m_modal; }

protected:
    // WM_INITDIALOG; true lets the system put the focus on the first control.
    virtual bool OnInitDialog() { return true; }
    // WM_COMMAND; true when handled. The default ends a modal dialog with
    // OK or Cancel.
    virtual bool OnCommand(UINT id, UINT code, HWND control);
    // WM_NOTIFY; a value is the notification's answer.
    virtual std::optional<LRESULT> OnNotify(NMHDR& header);
    // Every other message; a value means handled (that value is the
    // dialog procedure's answer, as DefDlgProc expects).
    virtual std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The window is going away (WM_NCDESTROY); the object stays.
    virtual void OnDestroyed() {}

    // Ends a modal dialog.
    void End(INT_PTR result) const { EndDialog(m_window, result); }
    // Sets the answer of a message whose result the dialog manager reads
    // from DWLP_MSGRESULT (WM_NOTIFY and the like).
    INT_PTR SetResult(LRESULT result) const;

    // The dialog procedure of every dialog: WM_INITDIALOG carries the
    // object (property pages hand it over from their own procedure).
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    HWND m_window = nullptr;
    bool m_modal = false;
};
