/*
 * Implements the status window as a modeless dialog behind the CStatusView interface. Most view
 * calls update the base state first, then update the controls only while the window exists. Rows
 * come from the engine through the list control m_list, which also receives most commands,
 * notifications and accelerators. Initialisation sets up the icons, tabs, address tooltip, toolbar
 * and saved placement, then shows the current state at once. Destroy saves the placement before
 * the window goes. Closing, minimising and Escape ask the engine to hide the window rather than
 * destroying it.
 */
#include "ui/StatusDlg.h"
#include "ui/Pictures.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "detection/Connections.h"
#include "ui/ConfigurationCommands.h"
#include "ui/Localization.h"
#include "ui/ShellCommands.h"
#include "ui/StatusListRules.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"
#include "util/SystemUi.h"

namespace {

constexpr wchar_t kStatusKey[] = L"Status";
constexpr wchar_t kWindowPosValue[] = L"WindowPos";
// These are indices into the tab image strip that InitTabs loads.
constexpr int kTabImageStatus = 0;
constexpr int kTabImageStatistics = 2;
// These are pin images in the normal toolbar strip; UpdatePin switches between them.
constexpr int kPinImageOff = 2;
constexpr int kPinImageOn = 3;
constexpr int kPinWidth = 24;
// This is converted to pixels with MapDialogRect before the toolbar is placed in the bottom-right
// corner.
constexpr int kToolbarMargin = 7;   // dialog units
// Maximum tip width in pixels; setting a maximum lets the tooltip wrap onto several lines.
constexpr int kTipWidth = 300;

// Splits at each '|' and keeps empty pieces between bars: "A||B" gives "A", "", "B". A trailing
// bar adds no empty last piece, and an empty text gives no pieces.
std::vector<std::wstring> SplitBar(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L'|', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return parts;
}

UniqueImageList LoadStrip(UINT id)
{
    // Loads 16-pixel-wide images from one bitmap strip with magenta as the transparent colour;
    // UniqueImageList takes the handle.
    return UniqueImageList(ImageList_LoadImageW(GetResourceModule(), MAKEINTRESOURCEW(id), 16, 0, RGB(255, 0, 255),
                                                IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

}  // namespace

CStatusDlg::CStatusDlg(CQuorvex& engine, const CLocalization* localization)
    : CQxDialog(IDD_STATUS), m_engine(engine), m_localization(localization), m_list(engine)
{
}

CStatusDlg::~CStatusDlg()
{
    // Calls the dialog's Destroy directly, bypassing this class's Destroy, so no placement is
    // saved here.
    CQxDialog::Destroy();
}

// ---- CStatusView ----

bool CStatusDlg::Create()
{
    // A second Create keeps the existing window. A new window is owned by the engine's main
    // window.
    if (GetHwnd())
        return true;
    return CQxDialog::Create(m_engine.GetMainWindow());
}

void CStatusDlg::Destroy()
{
    // SavePosition reads the live window, so it runs only while a window exists and before the
    // dialog destroys it.
    if (GetHwnd())
        SavePosition();
    CStatusView::Destroy();
    CQxDialog::Destroy();
}

void CStatusDlg::Show(bool show)
{
    CStatusView::Show(show);
    const HWND window = GetHwnd();
    if (!window)
        return;
    if (!show) {
        Hide();
        return;
    }
    // Showing swaps the tool-window style for the app-window style so the window gets a taskbar
    // button; Hide reverses the swap.
    LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    exStyle = (exStyle & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW;
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle);
    // A minimised window is restored rather than just shown.
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
}

void CStatusDlg::Hide()
{
    const HWND window = GetHwnd();
    ShowWindow(window, SW_HIDE);
    LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    exStyle = (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle);
}

void CStatusDlg::RefreshStatus(unsigned statusTextId, bool refreshRows)
{
    CStatusView::RefreshStatus(statusTextId, refreshRows);
    if (!GetHwnd())
        return;
    SetWindowTextW(GetHwnd(), LoadResourceString(IDS_APP_TITLE).c_str());
    int online = 0;
    int present = 0;
    // Without a connections object, both counts show 0.
    if (const CConnections* connections = m_engine.GetCycle().GetConnections()) {
        online = static_cast<int>(connections->GetConnected().size());
        present = static_cast<int>(connections->GetCount());
    }
    SetItemText(IDC_STATUS_CONNECTIONS, FormatText(LoadResourceString(IDS_CONNECTIONS_COUNT).c_str(), online, present));
    SetAddresses(m_engine.GetCycle().GetCurrentAddresses());
    RefreshIdentity();
    UpdatePin();
    // A zero id clears the status text.
    SetItemText(IDC_STATUS_TEXT, statusTextId ? LoadResourceString(statusTextId) : std::wstring());
    if (refreshRows)
        RefreshRows();
}

void CStatusDlg::RefreshIdentity()
{
    const CIdentity* identity = m_engine.GetCurrentIdentity();
    SetItemText(IDC_STATUS_IDENTITY, identity ? identity->GetName() : LoadResourceString(IDS_UNAVAILABLE));
}

void CStatusDlg::RefreshRows()
{
    if (!GetHwnd())
        return;
    m_list.SetItems(m_engine.GetCurrentDataItems());
    ShowCount();
}

void CStatusDlg::RefreshRow(CData* item)
{
    if (GetHwnd())
        m_list.RefreshRow(item);
    // The address line is redrawn only when the changed item is the one GetData(-1) returns, which
    // is the item ShowAddress displays.
    if (GetHwnd() && item == m_list.GetData(-1))
        ShowAddress();
}

void CStatusDlg::ClearItems()
{
    if (!GetHwnd())
        return;
    m_list.SetItems({});
    ShowCount();
}

std::size_t CStatusDlg::GetItemCount() const
{
    return m_list.GetItems().size();
}

std::vector<CData*> CStatusDlg::GetRowItems(const CQuorvex& engine) const
{
    // Without a window the base's rows are used; with one, the list's rows are used.
    return GetHwnd() ? m_list.GetItems() : CStatusView::GetRowItems(engine);
}

std::vector<CData*> CStatusDlg::GetSelectedItems() const
{
    return GetHwnd() ? m_list.GetSelectedItems() : std::vector<CData*>{};
}

void CStatusDlg::SetBusy(bool busy)
{
    CStatusView::SetBusy(busy);
    if (!GetHwnd())
        return;
    const HWND animation = Item(IDC_STATUS_ANIMATION);
    if (busy) {
        // Plays from the first to the last frame, repeating indefinitely. Stopping also rewinds to
        // the first frame, so the idle picture is always the same.
        Animate_Play(animation, 0, -1, -1);
    } else {
        Animate_Stop(animation);
        Animate_Seek(animation, 0);
    }
    // Cancel is enabled only while busy.
    EnableButton(ID_CANCEL_UPDATES, busy);
}

void CStatusDlg::SetPendingCount(int count)
{
    CStatusView::SetPendingCount(count);
    if (GetHwnd())
        SetItemText(IDC_STATUS_PENDING, std::to_wstring(count));
}

void CStatusDlg::SetAddresses(const std::vector<std::wstring>& addresses)
{
    CStatusView::SetAddresses(addresses);
    // The first address is kept so ShowAddress has something to show when GetData(-1) gives no
    // item. It is kept even without a window.
    m_currentAddress = addresses.empty() ? std::wstring() : addresses.front();
    if (!GetHwnd())
        return;
    ShowAddress();
    // Without a tooltip window, the label is still updated.
    if (!m_addressTip)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Item(IDC_STATUS_ADDRESS));
    std::wstring text = status_list::AddressTooltip(addresses);
    // lpszText points into text, which lives until the synchronous SendMessageW returns.
    tool.lpszText = text.data();
    SendMessageW(m_addressTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // The tip is active only when there are two or more addresses.
    SendMessageW(m_addressTip, TTM_ACTIVATE, addresses.size() >= 2, 0);
}

void CStatusDlg::ShowStatusView()
{
    SetView(CDataListCtrl::kStatusView);
}

void CStatusDlg::ShowStatisticsView()
{
    SetView(CDataListCtrl::kStatisticsView);
}

void CStatusDlg::SetView(CDataListCtrl::View view)
{
    if (!GetHwnd())
        return;
    // The view value is used as the tab index, matching OnNotify, where tab 1 is statistics.
    TabCtrl_SetCurSel(Item(IDC_STATUS_TABS), view);
    m_list.SetView(view);
}

bool CStatusDlg::ExportStatistics(const std::wstring& path)
{
    return m_list.ExportStatistics(path);
}

void CStatusDlg::ResetAllStatistics()
{
    m_list.ResetStatistics(true);
}

CData* CStatusDlg::FindFirstFailed()
{
    return GetHwnd() ? m_list.FindFirstFailed() : nullptr;
}

bool CStatusDlg::PreTranslateMessage(MSG& message)
{
    const HWND window = GetHwnd();
    // Only messages for this window or its children are handled, so keys meant for other windows
    // pass through.
    if (!window || (message.hwnd != window && !IsChild(window, message.hwnd)))
        return false;
    // The list sees keys first, then the dialog's accelerator table, then dialog navigation
    // through IsDialogMessageW.
    if (m_list.TranslateAccelerator(message))
        return true;
    if (m_accelerators && TranslateAcceleratorW(window, m_accelerators, &message))
        return true;
    return IsDialogMessageW(window, &message) != 0;
}

// ---- Initialisation ----

bool CStatusDlg::OnInitDialog()
{
    AddSystemMenuEntry();
    const HINSTANCE program = GetModuleHandleW(nullptr);
    // Loaded from the program module at the system's large-icon size. With LR_SHARED the system
    // owns the handle, so it is never freed here.
    const auto icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(IDI_QUORVEX), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                                    LR_SHARED));
    SendMessageW(GetHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // The program's own picture: language libraries carry no icons.
    SendMessageW(Item(IDC_STATUS_ICON), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // The small icon is loaded separately at the system's small-icon size.
    SendMessageW(GetHwnd(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(program, MAKEINTRESOURCEW(IDI_QUORVEX), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), LR_SHARED)));
    MakeTitlesBold();

    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    // Screens with 8 bits per pixel or fewer get the 256-colour animation.
    OpenAnimation(Item(IDC_STATUS_ANIMATION), bits <= 8 ? IDR_AVI_UPDATING_256 : IDR_AVI_UPDATING);

    InitTabs();
    InitAddressTip();
    m_list.SetSelectionHandler([this] { OnSelectionChanged(); });
    m_list.Attach(Item(IDC_STATUS_LIST));
    // A failed toolbar is reported, but the window still opens. EnableButton and UpdatePin check
    // m_toolbar before using it.
    if (!InitToolbar())
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONERROR, IDS_TOOLBAR_FAILED);
    // Details stays disabled until OnSelectionChanged finds an item.
    EnableButton(ID_LIST_DETAILS, false);
    m_accelerators = LoadAcceleratorsW(GetResourceModule(), MAKEINTRESOURCEW(IDR_STATUS_ACCELERATORS));
    DragAcceptFiles(GetHwnd(), TRUE);
    RestorePosition();
    // A window made again (another language) shows the state at once.
    RefreshStatus(m_engine.GetStatusTextId(), true);
    // Pending count and busy state are reapplied from the base's stored state. Values set while
    // there was no window then show at once.
    SetPendingCount(GetPendingCount());
    SetBusy(IsBusy());
    return true;
}

void CStatusDlg::AddSystemMenuEntry()
{
    const HMENU menu = GetSystemMenu(GetHwnd(), FALSE);
    if (!menu)
        return;
    const int count = GetMenuItemCount(menu);
    int close = count;
    // If Close appears more than once, the last one is used. With no Close entry, close stays at
    // count and both entries go at the end.
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, static_cast<UINT>(i)) == SC_CLOSE)
            close = i;
    const std::wstring text = LoadResourceString(IDS_SYSTEM_ABOUT);
    // Inserts About first, then a separator at the next position, so both sit just before Close.
    InsertMenuW(menu, static_cast<UINT>(close), MF_BYPOSITION | MF_STRING, ID_SYSTEM_ABOUT, text.c_str());
    InsertMenuW(menu, static_cast<UINT>(close + 1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void CStatusDlg::MakeTitlesBold()
{
    LOGFONTW font{};
    // Copies the dialog's font and makes it bold. m_boldFont owns the new font and must outlive
    // the group titles that use it.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetHwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_boldFont.reset(CreateFontIndirectW(&font));
    for (const int id : {IDC_STATUS_GROUP_CONNECTIONS, IDC_STATUS_GROUP_PENDING, IDC_STATUS_GROUP_IDENTITY,
                         IDC_STATUS_GROUP_ADDRESS})
        SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.get()), TRUE);
}

int CStatusDlg::GetFontHeight() const
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetHwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
    // lfHeight of the dialog font; SavePosition stores it and ParseWindowPos receives it when the
    // placement is read back.
    return font.lfHeight;
}

void CStatusDlg::InitTabs()
{
    const HWND tabs = Item(IDC_STATUS_TABS);
    m_tabImages = LoadStrip(IDB_STATUS_TABS);
    TabCtrl_SetImageList(tabs, m_tabImages.get());
    const struct {
        UINT text;
        int image;
    } pages[] = {{IDS_TAB_STATUS, kTabImageStatus}, {IDS_TAB_STATISTICS, kTabImageStatistics}};
    // Two tabs: index 0 is status and index 1 is statistics, the mapping OnNotify relies on.
    for (int i = 0; i < 2; ++i) {
        std::wstring text = LoadResourceString(pages[i].text);
        TCITEMW tab{};
        tab.mask = TCIF_TEXT | TCIF_IMAGE;
        // pszText points into text, which lives until TabCtrl_InsertItem returns in this
        // iteration.
        tab.pszText = text.data();
        tab.iImage = pages[i].image;
        TabCtrl_InsertItem(tabs, i, &tab);
    }
    TabCtrl_SetCurSel(tabs, 0);
    // The list lies over the tab control's page.
    SetWindowPos(Item(IDC_STATUS_LIST), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CStatusDlg::InitAddressTip()
{
    // TTF_IDISHWND makes uId the address label's handle. TTF_SUBCLASS lets the tip watch mouse
    // moves over that label itself.
    m_addressTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetHwnd(), nullptr,
                                   nullptr, nullptr);
    if (!m_addressTip)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Item(IDC_STATUS_ADDRESS));
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(m_addressTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_addressTip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    // Stays inactive until SetAddresses has at least two addresses.
    SendMessageW(m_addressTip, TTM_ACTIVATE, FALSE, 0);
}

bool CStatusDlg::InitToolbar()
{
    // Created with zero size. CCS_NORESIZE and CCS_NOPARENTALIGN keep it where SetWindowPos places
    // it below.
    m_toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS |
                                    CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                                0, 0, 0, 0, GetHwnd(), reinterpret_cast<HMENU>(IDC_STATUS_TOOLBAR), nullptr,
                                nullptr);
    if (!m_toolbar)
        return false;
    SendMessageW(m_toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With mixed buttons, only buttons marked BTNS_SHOWTEXT show their text, so the pin shows just
    // its image.
    SendMessageW(m_toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    const UINT strips[] = {IDB_TOOLBAR, IDB_TOOLBAR_HOT, IDB_TOOLBAR_DISABLED};
    const UINT messages[] = {TB_SETIMAGELIST, TB_SETHOTIMAGELIST, TB_SETDISABLEDIMAGELIST};
    for (int i = 0; i < 3; ++i) {
        // The normal, hot and disabled strips stay alive in m_toolbarImages for as long as the
        // toolbar uses them.
        m_toolbarImages[i] = LoadStrip(strips[i]);
        SendMessageW(m_toolbar, messages[i], 0, reinterpret_cast<LPARAM>(m_toolbarImages[i].get()));
    }
    // All texts come from one resource string split at '|'. resize(3) pads missing texts with
    // empty strings and drops any extras.
    std::vector<std::wstring> texts = SplitBar(LoadResourceString(IDS_TOOLBAR_TEXTS));
    texts.resize(3);
    const UINT ids[] = {ID_CANCEL_UPDATES, ID_LIST_DETAILS, ID_STATUS_PIN};
    TBBUTTON buttons[3]{};
    for (int i = 0; i < 3; ++i) {
        // Cancel and details take images 0 and 1; the pin starts on its off image and is a check
        // button.
        buttons[i].iBitmap = i == 2 ? kPinImageOff : i;
        buttons[i].idCommand = static_cast<int>(ids[i]);
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = static_cast<BYTE>(BTNS_AUTOSIZE | (i == 2 ? BTNS_CHECK : BTNS_SHOWTEXT));
        // An empty text gives -1, meaning no string. Otherwise iString points into texts, which
        // stays alive until TB_ADDBUTTONSW returns.
        buttons[i].iString = texts[i].empty() ? -1 : reinterpret_cast<INT_PTR>(texts[i].c_str());
    }
    if (!SendMessageW(m_toolbar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons)))
        return false;
    TBBUTTONINFOW pin{};
    pin.cbSize = sizeof pin;
    pin.dwMask = TBIF_SIZE;
    // The pin gets a fixed width instead of its automatic size.
    pin.cx = static_cast<WORD>(kPinWidth);
    SendMessageW(m_toolbar, TB_SETBUTTONINFOW, ID_STATUS_PIN, reinterpret_cast<LPARAM>(&pin));
    SendMessageW(m_toolbar, TB_AUTOSIZE, 0, 0);

    SIZE size{};
    SendMessageW(m_toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    RECT margin{0, 0, kToolbarMargin, kToolbarMargin};
    // The margin is in dialog units; MapDialogRect turns it into pixels for this dialog's font.
    MapDialogRect(GetHwnd(), &margin);
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    // Places the toolbar in the client area's bottom-right corner. For example, a 400 by 300
    // client, margins mapping to 10 pixels and a 150 by 24 toolbar give x 240 and y 266.
    SetWindowPos(m_toolbar, nullptr, client.right - margin.right - size.cx, client.bottom - margin.bottom - size.cy,
                 size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CStatusDlg::RestorePosition()
{
    // Nothing is restored when the option is off. A stored value that does not parse leaves the
    // dialog's own placement.
    if (!m_engine.GetOptions().rememberPos)
        return;
    const std::optional<status_list::WindowPos> pos =
        status_list::ParseWindowPos(CRegistry::ReadString(kStatusKey, kWindowPosValue, L""), GetFontHeight());
    if (!pos)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.flags = pos->flags;
    // The window stays hidden: the engine shows it when it was left open.
    placement.showCmd = SW_HIDE;
    placement.ptMinPosition = {pos->minX, pos->minY};
    placement.ptMaxPosition = {pos->maxX, pos->maxY};
    placement.rcNormalPosition = {pos->left, pos->top, pos->right, pos->bottom};
    SetWindowPlacement(GetHwnd(), &placement);
}

void CStatusDlg::SavePosition() const
{
    if (!m_engine.GetOptions().rememberPos)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(GetHwnd(), &placement))
        return;
    status_list::WindowPos pos;
    pos.flags = 0;
    // A minimised or hidden window is stored with SW_HIDE; otherwise the current show command is
    // stored.
    pos.showCommand = (IsIconic(GetHwnd()) || !IsShown()) ? SW_HIDE : placement.showCmd;
    pos.minX = placement.ptMinPosition.x;
    pos.minY = placement.ptMinPosition.y;
    pos.maxX = placement.ptMaxPosition.x;
    pos.maxY = placement.ptMaxPosition.y;
    pos.left = placement.rcNormalPosition.left;
    pos.top = placement.rcNormalPosition.top;
    pos.right = placement.rcNormalPosition.right;
    pos.bottom = placement.rcNormalPosition.bottom;
    pos.fontHeight = GetFontHeight();
    CRegistry::WriteString(kStatusKey, kWindowPosValue, status_list::FormatWindowPos(pos));
}

// ---- State shown ----

void CStatusDlg::ShowCount()
{
    SetItemText(IDC_STATUS_COUNT, FormatText(LoadResourceString(IDS_ITEM_COUNT).c_str(),
                                             static_cast<int>(m_list.GetItems().size())));
}

void CStatusDlg::ShowAddress()
{
    const CData* item = m_list.GetData(-1);
    // Shows the address of the item GetData(-1) returns, or the engine's first current address
    // when there is no such item.
    SetItemText(IDC_STATUS_ADDRESS, item ? m_list.GetAddressText(*item) : m_currentAddress);
}

void CStatusDlg::OnSelectionChanged()
{
    EnableButton(ID_LIST_DETAILS, m_list.GetData(-1) != nullptr);
    ShowAddress();
}

void CStatusDlg::UpdatePin()
{
    if (!m_toolbar)
        return;
    const bool pinned = m_engine.IsPinned();
    // The checked state and the picture both follow the engine, and RefreshStatus calls this. A
    // pin change made elsewhere therefore shows on the next refresh.
    SendMessageW(m_toolbar, TB_CHECKBUTTON, ID_STATUS_PIN, MAKELPARAM(pinned, 0));
    SendMessageW(m_toolbar, TB_CHANGEBITMAP, ID_STATUS_PIN, MAKELPARAM(pinned ? kPinImageOn : kPinImageOff, 0));
}

void CStatusDlg::EnableButton(UINT id, bool enable)
{
    if (m_toolbar)
        SendMessageW(m_toolbar, TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0));
}

// ---- Commands and messages ----

bool CStatusDlg::OnCommand(UINT id, UINT code, HWND control)
{
    // A double click on the address label copies the connections summary.
    if (id == IDC_STATUS_ADDRESS && code == STN_DBLCLK) {
        CopySummary();
        return true;
    }
    switch (id) {
    case ID_CANCEL_UPDATES:
        m_engine.GetCycle().CancelAll();
        return true;
    case ID_STATUS_PIN:
        // The engine holds the pin state; the button only toggles it and redraws.
        m_engine.SetPinned(!m_engine.IsPinned());
        UpdatePin();
        return true;
    case IDCANCEL:
    case IDOK:
        // Escape and Enter outside the list must not end the window.
        if (id == IDOK && GetFocus() == m_list.GetHwnd()) {
            // Enter with the focus in the list runs the list's details command instead.
            m_list.OnCommand(ID_LIST_DETAILS);
            return true;
        }
        // Escape only hides the window through the engine; Enter elsewhere does nothing.
        if (id == IDCANCEL)
            m_engine.ShowStatusWindow(false);
        return true;
    default:
        (void)control;
        // Other ids go to the list, whose answer tells whether it handled them.
        return m_list.OnCommand(id);
    }
}

void CStatusDlg::CopySummary()
{
    const CConnections* connections = m_engine.GetCycle().GetConnections();
    const std::wstring summary = connections ? connections->GetSummary() : std::wstring();
    // The clipboard is opened only for a non-empty summary, and the beep sounds only when the text
    // was set.
    if (!summary.empty() && OpenClipboard(GetHwnd()) && SetClipboardText(summary))
        MessageBeep(MB_ICONINFORMATION);
}

std::optional<LRESULT> CStatusDlg::OnNotify(NMHDR& header)
{
    if (header.idFrom == IDC_STATUS_TABS && header.code == TCN_SELCHANGE) {
        // Tab 1 shows statistics; any other selection shows the status view.
        m_list.SetView(TabCtrl_GetCurSel(Item(IDC_STATUS_TABS)) == 1 ? CDataListCtrl::kStatisticsView
                                                                       : CDataListCtrl::kStatusView);
        return 0;
    }
    return m_list.OnNotify(header);
}

std::optional<INT_PTR> CStatusDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // The low four bits of wParam are masked off before comparing. Close and minimise both ask
        // the engine to hide the window.
        if ((wParam & 0xFFF0) == SC_CLOSE || (wParam & 0xFFF0) == SC_MINIMIZE) {
            m_engine.ShowStatusWindow(false);
            return TRUE;
        }
        // The About entry added by AddSystemMenuEntry is posted to the main window as a command,
        // so it runs after this message returns.
        if (wParam == ID_SYSTEM_ABOUT) {
            if (const HWND main = m_engine.GetMainWindow())
                PostMessageW(main, WM_COMMAND, ID_ABOUT, 0);
            return TRUE;
        }
        return std::nullopt;
    case WM_CLOSE:
        m_engine.ShowStatusWindow(false);
        return TRUE;
    case WM_CONTEXTMENU:
        // Only the list gets a context menu here. GET_X_LPARAM and GET_Y_LPARAM read the screen
        // coordinates as signed values.
        if (reinterpret_cast<HWND>(wParam) == m_list.GetHwnd()) {
            m_list.ShowContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return TRUE;
        }
        return std::nullopt;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_HELP:
        // Without a localization, the help file in the program directory is used.
        OpenHelp(GetHwnd(), m_localization ? m_localization->GetHelpFile()
                                           : m_engine.GetProgramDirectory() + L"Quorvex.chm", L"");
        return TRUE;
    case WM_SETTINGCHANGE:
        // Returns nothing, so the setting change still reaches default handling.
        m_list.ApplyClickStyle();
        return std::nullopt;
    case WM_APP:   // a column border was dragged
        m_list.SaveColumnWidths();
        return TRUE;
    case WM_APP + 1:   // rows were deleted
        ShowCount();
        OnSelectionChanged();
        return TRUE;
    default:
        return std::nullopt;
    }
}

void CStatusDlg::OnDropFiles(HDROP drop)
{
    std::vector<std::wstring> files;
    // 0xFFFFFFFF asks DragQueryFileW for the number of files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length query excludes the terminating null, so one more character is allocated. The
        // string is then cut to the length actually copied.
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        files.push_back(std::move(name));
    }
    // The drop handle is released before importing; only the collected names are needed
    // afterwards.
    DragFinish(drop);
    CConfigurationCommands(m_engine, GetHwnd()).ImportDropped(files);
}

void CStatusDlg::OnDestroyed()
{
    // Saved while the window still exists: see Destroy.
    m_toolbar = nullptr;
    // The handles are cleared so the later view calls that check them do nothing once the window
    // is gone.
    m_addressTip = nullptr;
}
