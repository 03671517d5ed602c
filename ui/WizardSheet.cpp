/*
 * Runs an assistant as a modal Wizard97 property sheet and keeps a per-thread chain of open
 * assistants. A nested assistant opens where its outer one stands, and when it closes, the outer
 * one moves to where it ended. DescribeSheet loads the header and watermark pictures before the
 * sheet exists, and OnInitialized creates the fonts the pages use. OnSheetDestroyed records the
 * final position, which DoModal reads after RunSheet returns. EndWizard closes the sheet through
 * Cancel but keeps its own result.
 */
#include "ui/WizardSheet.h"

#include "ui/Pictures.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// The assistants open on this thread, innermost last.
thread_local CWizardSheet* t_innermost = nullptr;

}  // namespace

CWizardSheet::CWizardSheet(UINT captionId) : CQxPropertySheet(captionId)
{
}

CWizardSheet::~CWizardSheet() = default;

INT_PTR CWizardSheet::DoModal(HWND owner)
{
    // Reset on each run, so a sheet shown again does not reuse an earlier result or position.
    m_finished = false;
    m_ended = false;
    m_hasLastRect = false;
    m_outer = t_innermost;
    t_innermost = this;
    const INT_PTR shown = RunSheet(owner);
    // Restored after RunSheet, so the chain unwinds in order when assistants are nested.
    t_innermost = m_outer;
    // Moves the outer assistant to where this one last stood, for example after the user dragged
    // the inner sheet.
    if (m_outer && m_outer->GetHwnd() && m_hasLastRect) {
        SetWindowPos(m_outer->GetHwnd(), nullptr, m_lastRect.left, m_lastRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Order of results: -1 when the sheet failed, then an EndWizard result, then Finish versus
    // Cancel.
    if (shown < 0)
        return -1;
    if (m_ended)
        return m_endResult;
    return m_finished ? kFinished : kCancelled;
}

void CWizardSheet::EndWizard(INT_PTR result)
{
    m_ended = true;
    m_endResult = result;
    // Pressing Cancel closes the sheet. m_ended then makes DoModal return the stored result rather
    // than kCancelled.
    if (GetHwnd())
        PropSheet_PressButton(GetHwnd(), PSBTN_CANCEL);
}

void CWizardSheet::SetCancelText(UINT textId) const
{
    SetDlgItemTextW(GetHwnd(), IDCANCEL, LoadResourceString(textId).c_str());
}

void CWizardSheet::Show(bool show) const
{
    ShowWindow(GetHwnd(), show ? SW_SHOW : SW_HIDE);
}

void CWizardSheet::DescribeSheet(PROPSHEETHEADERW& header)
{
    header.dwFlags |= PSH_WIZARD97 | PSH_HEADER;
    header.dwFlags &= ~static_cast<DWORD>(PSH_NOAPPLYNOW);
    // The header picture is handed over loaded: not every system loads it
    // from the resource name itself.
    m_header.reset(LoadPicture(IDB_WIZARD_HEADER, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (m_header) {
        header.dwFlags |= PSH_USEHBMHEADER;
        header.hbmHeader = static_cast<HBITMAP>(m_header.get());
    } else {
        header.pszbmHeader = MAKEINTRESOURCEW(IDB_WIZARD_HEADER);
        // Type 2 is the bitmap resource type. When the bitmap is not found in the header's module,
        // the executable's module is used instead.
        if (!FindResourceW(header.hInstance, MAKEINTRESOURCEW(IDB_WIZARD_HEADER), MAKEINTRESOURCEW(2)))
            header.hInstance = GetModuleHandleW(nullptr);
    }
    // No header flag is set for the watermark; exterior pages paint it themselves through
    // GetWatermark.
    m_watermark.reset(LoadPicture(IDB_WIZARD_WATERMARK, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void CWizardSheet::OnInitialized()
{
    // The sheet's font made bold, and the large title font of the exterior
    // pages: 12-point bold Verdana at the screen's resolution.
    LOGFONTW font{};
    if (const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(GetHwnd(), WM_GETFONT, 0, 0)))
        GetObjectW(dialogFont, sizeof font, &font);
    else
        lstrcpynW(font.lfFaceName, L"MS Shell Dlg", LF_FACESIZE);
    font.lfWeight = FW_BOLD;
    m_boldFont.reset(CreateFontIndirectW(&font));

    LOGFONTW title{};
    lstrcpynW(title.lfFaceName, L"Verdana", LF_FACESIZE);
    title.lfWeight = FW_BOLD;
    const HDC screen = GetDC(nullptr);
    // Converts 12 points to pixels. At 96 dots per inch, -MulDiv(12, 96, 72) gives -16, and the
    // negative value asks for a character height.
    title.lfHeight = -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    m_titleFont.reset(CreateFontIndirectW(&title));

    if (m_outer && m_outer->GetHwnd()) {
        RECT outer{};
        // A nested assistant opens at the outer one's top-left corner and keeps its own size.
        GetWindowRect(m_outer->GetHwnd(), &outer);
        SetWindowPos(GetHwnd(), nullptr, outer.left, outer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CWizardSheet::OnSheetDestroyed()
{
    // Recorded while the window still exists. DoModal uses the rectangle only when this call
    // succeeded.
    m_hasLastRect = GetWindowRect(GetHwnd(), &m_lastRect) != FALSE;
}
