/*
 * Implements the dialog base: DoModal and Create both pass the object through DialogProc, which
 * stores it at WM_INITDIALOG and routes later messages to Dispatch and the virtual handlers.
 * m_modal decides whether OK and Cancel end the dialog and whether Destroy may call DestroyWindow.
 */
#include "ui/QxDialog.h"

#include "util/Resources.h"

CQxDialog::~CQxDialog()
{
    Destroy();
}

INT_PTR CQxDialog::DoModal(HWND owner)
{
    // Set before DialogBoxParamW, because WM_INITDIALOG and OnCommand already run inside that
    // call.
    m_modal = true;
    const INT_PTR result = DialogBoxParamW(GetResourceModule(), MAKEINTRESOURCEW(m_templateId), owner, DialogProc,
                                           reinterpret_cast<LPARAM>(this));
    m_modal = false;
    return result;
}

bool CQxDialog::Create(HWND owner)
{
    // A modeless dialog that already exists is not created again.
    if (m_window)
        return true;
    m_modal = false;
    return CreateDialogParamW(GetResourceModule(), MAKEINTRESOURCEW(m_templateId), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CQxDialog::Destroy()
{
    // A modal window is left alone, since only EndDialog may end it.
    if (m_window && !m_modal)
        DestroyWindow(m_window);
}

std::wstring CQxDialog::GetItemText(int id) const
{
    const HWND control = Item(id);
    // One extra character for the terminator. GetWindowTextW returns the count copied, so an empty
    // control gives a buffer of 1 and then an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void CQxDialog::SetItemText(int id, const std::wstring& text) const
{
    SetDlgItemTextW(m_window, id, text.c_str());
}

bool CQxDialog::OnCommand(UINT id, UINT /*code*/, HWND /*control*/)
{
    // Only a modal dialog ends on OK or Cancel. A modeless one leaves them to derived handlers.
    if (m_modal && (id == IDOK || id == IDCANCEL)) {
        End(id);
        return true;
    }
    return false;
}

std::optional<LRESULT> CQxDialog::OnNotify(NMHDR& /*header*/)
{
    return std::nullopt;
}

std::optional<INT_PTR> CQxDialog::OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return std::nullopt;
}

INT_PTR CQxDialog::SetResult(LRESULT result) const
{
    SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK CQxDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<CQxDialog*>(lParam)->m_window = window;
    }
    auto* self = reinterpret_cast<CQxDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages before WM_INITDIALOG, and after WM_NCDESTROY, find no object and get FALSE.
    if (!self)
        return FALSE;
    if (message == WM_NCDESTROY) {
        // The link is cut so no later message reaches an object whose window is gone.
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->m_window = nullptr;
        self->OnDestroyed();
        return FALSE;
    }
    return self->Dispatch(message, wParam, lParam);
}

INT_PTR CQxDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
        if (const std::optional<LRESULT> answer = OnNotify(*reinterpret_cast<NMHDR*>(lParam)))
            return SetResult(*answer);
        return FALSE;
    default:
        // A handler that gives no value leaves the message to the dialog manager.
        return OnMessage(message, wParam, lParam).value_or(FALSE);
    }
}
