/*
 * Runs a modal property sheet over the attached pages. Each page's description becomes a page
 * handle, and the header gets the caption, the program's small icon and SheetCallback. The
 * callback finds the sheet through a thread-local set around PropertySheetW, sets both icons and
 * subclasses the window so the sheet hears of its destruction. ApplyPages and OnPagesReset set the
 * two flags that DoModal turns into IDOK or IDCANCEL once the dialog has closed.
 */
#include "ui/QxPropertySheet.h"

#include "ui/Pictures.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// The sheet whose window PropertySheetW is creating on this thread (the
// callback carries no pointer of its own).
thread_local CQxPropertySheet* t_creating = nullptr;

}  // namespace

CQxPropertySheet::CQxPropertySheet(UINT captionId) : m_captionId(captionId)
{
}

CQxPropertySheet::~CQxPropertySheet() = default;

// The index is the page's position when added, so pages must be added in display order before
// DoModal.
void CQxPropertySheet::AddPage(CQxPropertyPage& page)
{
    page.Attach(this, static_cast<int>(m_pages.size()));
    m_pages.push_back(&page);
}

INT_PTR CQxPropertySheet::DoModal(HWND owner)
{
    const INT_PTR result = RunSheet(owner);
    // Negative covers both a page that could not be made and a failure of PropertySheetW itself.
    if (result < 0)
        return -1;
    // Confirmed only when the pages were applied and Cancel was not reported; applied and then
    // reset gives IDCANCEL.
    return m_applied && !m_reset ? IDOK : IDCANCEL;
}

INT_PTR CQxPropertySheet::RunSheet(HWND owner)
{
    // Cleared so a second DoModal on the same object does not inherit the last run's outcome.
    m_applied = false;
    m_reset = false;
    if (m_captionId != 0)
        m_caption = LoadResourceString(m_captionId);

    std::vector<HPROPSHEETPAGE> pages;
    for (CQxPropertyPage* page : m_pages) {
        PROPSHEETPAGEW description = page->Describe();
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(&description);
        if (!handle) {
            // No sheet will take the handles made so far, so they are destroyed here before
            // reporting failure.
            for (HPROPSHEETPAGE made : pages)
                DestroyPropertySheetPage(made);
            return -1;
        }
        pages.push_back(handle);
    }

    // Loaded at the system's large and small icon sizes; SheetCallback sets both on the window,
    // and the small one also goes in the header.
    m_largeIcon.reset(static_cast<HICON>(LoadPicture(IDI_QUORVEX, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                     GetSystemMetrics(SM_CYICON), 0)));
    m_smallIcon.reset(static_cast<HICON>(LoadPicture(IDI_QUORVEX, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0)));

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_NOAPPLYNOW | PSH_USECALLBACK | PSH_USEHICON;
    if (!m_contextHelp)
        header.dwFlags |= PSH_NOCONTEXTHELP;
    header.hwndParent = owner;
    // Page and sheet resources are looked up in the resource module, or in the executable when
    // there is none.
    header.hInstance = GetResourceModule() ? GetResourceModule() : GetModuleHandleW(nullptr);
    header.hIcon = m_smallIcon.get();
    header.pszCaption = m_caption.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = static_cast<UINT>(m_startPage);
    header.phpage = pages.data();
    header.pfnCallback = SheetCallback;
    DescribeSheet(header);

    // Saved and restored rather than cleared, so a sheet opened while another is being created on
    // this thread leaves the outer one's pointer in place.
    CQxPropertySheet* const outer = t_creating;
    t_creating = this;
    const INT_PTR result = PropertySheetW(&header);
    t_creating = outer;
    // The window no longer exists once PropertySheetW returns.
    m_window = nullptr;
    return result;
}

bool CQxPropertySheet::ApplyPages()
{
    // A second OK after a successful one neither validates nor applies again.
    if (m_applied)
        return true;
    // Pages never shown have no window and are neither validated nor applied.
    for (CQxPropertyPage* page : m_pages) {
        if (page->IsCreated() && !page->Validate())
            return false;
    }
    for (CQxPropertyPage* page : m_pages) {
        if (page->IsCreated())
            page->Apply();
    }
    m_applied = true;
    return true;
}

int CALLBACK CQxPropertySheet::SheetCallback(HWND window, UINT message, LPARAM /*lParam*/)
{
    // Only the initialization of the sheet's window is handled; every other callback message is
    // ignored.
    if (message != PSCB_INITIALIZED || !t_creating)
        return 0;
    CQxPropertySheet* const sheet = t_creating;
    sheet->m_window = window;
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(sheet->m_largeIcon.get()));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(sheet->m_smallIcon.get()));
    SetWindowSubclass(window, SheetSubclass, 1, reinterpret_cast<DWORD_PTR>(sheet));
    sheet->OnInitialized();
    return 0;
}

LRESULT CALLBACK CQxPropertySheet::SheetSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 UINT_PTR id, DWORD_PTR data)
{
    if (message == WM_DESTROY) {
        reinterpret_cast<CQxPropertySheet*>(data)->OnSheetDestroyed();
        // The subclass removes itself on WM_DESTROY, then the message still goes on to the default
        // handling.
        RemoveWindowSubclass(window, SheetSubclass, id);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
