/*
 * Adapts a property page to an assistant. Describe fills in the header or hides it. The sheet's
 * PSN_WIZ notifications become the virtual navigation calls. OnActivated runs from a message the
 * page posts to itself during activation. Exterior pages also paint their own background and
 * watermark, and they answer control-colour messages with the window brush so labels sit on it.
 * GetWizard's cast assumes the page's sheet is a CWizardSheet, which supplies the fonts and the
 * watermark.
 */
#include "ui/WizardPage.h"

#include "ui/QxPropertySheet.h"
#include "ui/WizardSheet.h"
#include "util/Resources.h"

CWizardPage::CWizardPage(UINT templateId, UINT titleId, UINT subtitleId)
    : CQxPropertyPage(templateId), m_titleId(titleId), m_subtitleId(subtitleId)
{
}

// No title ids are stored, because Describe returns before reading them for an exterior page.
CWizardPage::CWizardPage(UINT templateId) : CQxPropertyPage(templateId), m_exterior(true)
{
}

CWizardSheet* CWizardPage::GetWizard() const
{
    return static_cast<CWizardSheet*>(GetSheet());
}

PROPSHEETPAGEW CWizardPage::Describe()
{
    PROPSHEETPAGEW page = CQxPropertyPage::Describe();
    // An assistant's title bar shows the page's title: the sheet's caption.
    if (GetSheet()) {
        page.dwFlags |= PSP_USETITLE;
        page.pszTitle = GetSheet()->GetCaption().c_str();
    }
    if (m_exterior) {
        page.dwFlags |= PSP_HIDEHEADER;
        return page;
    }
    if (m_titleId != 0) {
        // Kept in members because the descriptor only points at the text. An id of 0 means no
        // header title.
        m_title = LoadResourceString(m_titleId);
        page.dwFlags |= PSP_USEHEADERTITLE;
        page.pszHeaderTitle = m_title.c_str();
    }
    if (m_subtitleId != 0) {
        m_subtitle = LoadResourceString(m_subtitleId);
        page.dwFlags |= PSP_USEHEADERSUBTITLE;
        page.pszHeaderSubTitle = m_subtitle.c_str();
    }
    return page;
}

void CWizardPage::SetButtons(DWORD buttons) const
{
    PropSheet_SetWizButtons(GetSheetHwnd(), buttons);
}

bool CWizardPage::OnInitDialog()
{
    SetTitleFont();
    return true;
}

bool CWizardPage::OnSetActive()
{
    SetTitleFont();
    // Posted rather than called, so OnActivated runs after the sheet has finished handling the
    // activation. The buttons and focus it sets are then not overridden.
    PostMessageW(GetHwnd(), kMsgActivated, 0, 0);
    return true;
}

void CWizardPage::SetTitleFont() const
{
    const HWND title = m_exterior ? Item(kBigTitleId) : nullptr;
    if (title && GetWizard() && GetWizard()->GetTitleFont())
        SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(GetWizard()->GetTitleFont()), TRUE);
}

std::optional<LRESULT> CWizardPage::OnNotify(NMHDR& header)
{
    if (header.hwndFrom == GetSheetHwnd()) {
        switch (header.code) {
        case PSN_WIZBACK:
            // The page id, 0 or -1 returned by the page becomes the notification's result.
            return OnWizardBack();
        case PSN_WIZNEXT:
            return OnWizardNext();
        case PSN_WIZFINISH:
            // TRUE keeps the sheet open. FALSE lets it close once the wizard has been told it
            // finished.
            if (!OnWizardFinish())
                return TRUE;
            if (GetWizard())
                GetWizard()->OnFinished();
            return FALSE;
        default:
            break;
        }
    }
    return CQxPropertyPage::OnNotify(header);
}

std::optional<INT_PTR> CWizardPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled for interior and exterior pages alike, before the exterior check.
    if (message == kMsgActivated) {
        OnActivated();
        return TRUE;
    }
    if (!m_exterior)
        return CQxPropertyPage::OnMessage(message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client{};
        GetClientRect(GetHwnd(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        PaintWatermark(dc);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    default:
        return CQxPropertyPage::OnMessage(message, wParam, lParam);
    }
}

void CWizardPage::PaintWatermark(HDC dc) const
{
    const HBITMAP watermark = GetWizard() ? GetWizard()->GetWatermark() : nullptr;
    if (!watermark)
        return;
    // The watermark area is 109 by 193 dialog units at the top left. It is converted to pixels so
    // it scales with the dialog font, and the bitmap is stretched to fit it.
    RECT area{0, 0, 109, 193};
    MapDialogRect(GetHwnd(), &area);
    BITMAP info{};
    GetObjectW(watermark, sizeof info, &info);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, watermark);
    // HALFTONE gives smoother results when the bitmap is scaled to a different size.
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    // The previous bitmap is selected back before the memory DC is deleted, leaving the watermark
    // with the sheet.
    SelectObject(memory, old);
    DeleteDC(memory);
}
