/*
 * Adapts CQxDialog to a page of a property sheet. Describe builds the PROPSHEETPAGEW whose lParam
 * carries the object, and PageProc unwraps it at WM_INITDIALOG before the common dialog procedure
 * runs. OnNotify separates the sheet's notifications, passing apply and reset on to the attached
 * sheet, from those of the page's controls.
 */
#include "ui/QxPropertyPage.h"

#include "ui/QxPropertySheet.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

CQxPropertyPage::CQxPropertyPage(UINT templateId, UINT captionId)
    : CQxDialog(templateId), m_templateId(templateId), m_captionId(captionId)
{
}

HWND CQxPropertyPage::GetSheetHwnd() const
{
    // Once the page window exists, its parent is the sheet. Before that, the sheet is reached
    // through the attached object.
    return GetHwnd() ? GetParent(GetHwnd()) : (m_sheet ? m_sheet->GetHwnd() : nullptr);
}

void CQxPropertyPage::Activate() const
{
    if (const HWND sheet = GetSheetHwnd())
        PropSheet_SetCurSel(sheet, nullptr, m_index);
}

bool CQxPropertyPage::Refuse(int controlId, UINT messageId, UINT icon) const
{
    // The page is brought forward first so the message and the focus land on the control the user
    // must fix.
    Activate();
    MessageBoxFmt(GetSheetHwnd(), MB_OK | icon, messageId);
    if (const HWND control = Item(controlId)) {
        SetFocus(control);
        wchar_t className[16] = {};
        GetClassNameW(control, className, 16);
        // For an edit control, all of its text is selected.
        if (lstrcmpiW(className, L"Edit") == 0)
            SendMessageW(control, EM_SETSEL, 0, -1);
    }
    // Always false, so a validation can end with return Refuse(...).
    return false;
}

void CQxPropertyPage::Attach(CQxPropertySheet* sheet, int index)
{
    m_sheet = sheet;
    m_index = index;
}

PROPSHEETPAGEW CQxPropertyPage::Describe()
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    // Falls back to the program's own module when no resource module is set.
    page.hInstance = GetResourceModule() ? GetResourceModule() : GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(m_templateId);
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    if (m_captionId != 0) {
        // Kept in a member so pszTitle stays valid after this function returns.
        m_caption = LoadResourceString(m_captionId);
        page.dwFlags |= PSP_USETITLE;
        page.pszTitle = m_caption.c_str();
    }
    return page;
}

std::optional<LRESULT> CQxPropertyPage::OnControlNotify(NMHDR& /*header*/)
{
    return std::nullopt;
}

std::optional<LRESULT> CQxPropertyPage::OnNotify(NMHDR& header)
{
    if (header.hwndFrom != GetSheetHwnd())
        return OnControlNotify(header);
    switch (header.code) {
    case PSN_SETACTIVE:
        // -1 keeps the sheet from activating this page.
        return OnSetActive() ? 0 : -1;
    case PSN_KILLACTIVE:
        // TRUE keeps this page active, so the user cannot leave it.
        return OnKillActive() ? FALSE : TRUE;
    case PSN_APPLY:
        if (m_sheet && !m_sheet->ApplyPages())
            return PSNRET_INVALID_NOCHANGEPAGE;
        return PSNRET_NOERROR;
    case PSN_RESET:
        if (m_sheet)
            m_sheet->OnPagesReset();
        OnReset();
        return 0;
    default:
        return OnControlNotify(header);
    }
}

bool CQxPropertyPage::OnCommand(UINT /*id*/, UINT /*code*/, HWND /*control*/)
{
    return false;
}

INT_PTR CALLBACK CQxPropertyPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* page = reinterpret_cast<CQxPropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        // A page receives its PROPSHEETPAGEW at WM_INITDIALOG, not the object. The static_cast
        // gives the CQxDialog address that DialogProc reads the stored pointer as.
        return DialogProc(window, message, wParam, reinterpret_cast<LPARAM>(static_cast<CQxDialog*>(page)));
    }
    return DialogProc(window, message, wParam, lParam);
}
