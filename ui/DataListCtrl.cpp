/*
 * Drives the status list as a virtual list view whose rows are m_items in display order: the count
 * is set with ListView_SetItemCountEx and every cell's text and image is asked for through
 * LVN_GETDISPINFO. Attach must come first; it sets the images, accelerators, subclass, click style
 * and the status view. Each view keeps its own column titles and saved widths. The subclass paints
 * a hint over an empty list and starts the getting-started guide on a double click there. Menu and
 * accelerator commands go to the parent as WM_COMMAND and come back through OnCommand, while edits
 * of the rows notify the selection callback through Refill.
 */
#include "ui/DataListCtrl.h"

#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>

#include "app/Quorvex.h"
#include "config/Account.h"
#include "config/Data.h"
#include "config/ItemConnection.h"
#include "config/ItemRules.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "detection/Connections.h"
#include "ui/FancyMenu.h"
#include "ui/StatusListRules.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"
#include "util/SystemUi.h"

using namespace item_rules;

namespace {

constexpr UINT kMenuMissingText = 316;   // shared with the tray menu
constexpr int kImageIgnored = 4;
constexpr int kEmptyTextOffset = 10;
constexpr UINT_PTR kSubclassId = 1;

// Unlike SplitChoices, a trailing ";" keeps a last empty title ("a;b;" gives "a", "b", ""), and an
// empty text gives one empty title.
std::vector<std::wstring> SplitTitles(const std::wstring& text)
{
    std::vector<std::wstring> titles;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L';', start);
        titles.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos)
            return titles;
        start = end + 1;
    }
}

bool NeverUpdated(const SYSTEMTIME& time)
{
    // A year before 1999, such as that of a zeroed SYSTEMTIME, means the time was never set.
    return time.wYear < 1999;
}

// Local date and time in the "%c" form of the user's locale.
std::wstring FormatLocalTime(const SYSTEMTIME& time)
{
    return FormatSystemTime(time, L"%c");
}

std::wstring FormatAvailability(float availability)
{
    return FormatText(L"%.1f%%", static_cast<double>(availability));
}

const CItem* FindAccount(const CData& item)
{
    // Walks up the parents to the nearest account; nullptr when the item has none above it.
    for (const CItem* parent = item.GetParent(); parent; parent = parent->GetParent())
        if (parent->IsAccount())
            return parent;
    return nullptr;
}

}  // namespace

CDataListCtrl::~CDataListCtrl()
{
    // The subclass holds this object's address, so it is removed while the window still exists.
    if (m_list && IsWindow(m_list))
        RemoveWindowSubclass(m_list, &ListProc, kSubclassId);
}

void CDataListCtrl::Attach(HWND list)
{
    m_list = list;
    // Status images are 16 pixels wide with magenta as the transparent colour; they are the ones
    // GetImage indexes.
    m_images.reset(ImageList_LoadImageW(GetResourceModule(), MAKEINTRESOURCEW(IDB_STATUS_IMAGES), 16, 0,
                                        RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION));
    ListView_SetImageList(m_list, m_images.get(), LVSIL_SMALL);
    m_accelerators = LoadAcceleratorsW(GetResourceModule(), MAKEINTRESOURCEW(IDR_LIST_ACCELERATORS));
    // The list's messages reach ListProc with this pointer, so this object must outlive the
    // subclass.
    SetWindowSubclass(m_list, &ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ApplyClickStyle();
    SetView(kStatusView);
}

void CDataListCtrl::ApplyClickStyle()
{
    // Info tips and full-row selection are always on; single-click activation and hot underlining
    // only when the shell does not use double clicks, and hover selection only when hot tracking
    // is on too.
    DWORD styles = LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT;
    SHELLFLAGSTATE shell{};
    SHGetSettings(&shell, SSF_DOUBLECLICKINWEBVIEW);
    if (!shell.fDoubleClickInWebView) {
        styles |= LVS_EX_UNDERLINEHOT | LVS_EX_ONECLICKACTIVATE;
        BOOL hotTracking = FALSE;
        if (SystemParametersInfoW(SPI_GETHOTTRACKING, 0, &hotTracking, 0) && hotTracking)
            styles |= LVS_EX_TRACKSELECT;
    }
    // All five flags are in the mask, so any flag not in styles is cleared, for instance after the
    // user switches back to double clicks and WM_SETTINGCHANGE calls this again.
    const DWORD managed = LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_UNDERLINEHOT | LVS_EX_ONECLICKACTIVATE |
                          LVS_EX_TRACKSELECT;
    ListView_SetExtendedListViewStyleEx(m_list, managed, styles);
}

// ---- Views and columns ----

std::wstring CDataListCtrl::WidthsKey() const
{
    return m_view == kStatusView ? L"Status\\Status" : L"Status\\Statistics";
}

std::vector<int> CDataListCtrl::DefaultWidths() const
{
    RECT client{};
    GetClientRect(m_list, &client);
    int width = client.right - client.left;
    // The width of a shown vertical scroll bar is taken off, so the default columns fit without
    // horizontal scrolling.
    if (GetWindowLongW(m_list, GWL_STYLE) & WS_VSCROLL)
        width -= GetSystemMetrics(SM_CXVSCROLL);
    return status_list::EqualColumnWidths(width, static_cast<std::size_t>(m_columns));
}

void CDataListCtrl::SetView(View view)
{
    m_view = view;
    BuildColumns();
    Refill();
}

void CDataListCtrl::BuildColumns()
{
    SetWindowRedraw(m_list, FALSE);
    // Column 0 is deleted until none is left, whatever the previous view had.
    while (ListView_DeleteColumn(m_list, 0)) {
    }
    const std::vector<std::wstring> titles =
        SplitTitles(LoadResourceString(m_view == kStatusView ? IDS_STATUS_COLUMNS : IDS_STATISTICS_COLUMNS));
    m_columns = static_cast<int>(titles.size());
    std::vector<int> widths = status_list::ParseColumnWidths(
        CRegistry::ReadString(WidthsKey(), L"ColumnWidth", L""), titles.size());
    // An empty result, for a missing or unusable stored value, falls back to equal widths of the
    // current client area.
    if (widths.empty())
        widths = DefaultWidths();
    const int statusFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_LEFT};
    const int statisticsFormats[] = {LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_RIGHT};
    for (int i = 0; i < m_columns; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = const_cast<wchar_t*>(titles[static_cast<std::size_t>(i)].c_str());
        column.cx = widths[static_cast<std::size_t>(i)];
        // Only the first three columns have per-view formats; the status view centres the type,
        // and the statistics view centres the first two and right-aligns availability.
        column.fmt = i < 3 ? (m_view == kStatusView ? statusFormats[i] : statisticsFormats[i]) : LVCFMT_LEFT;
        ListView_InsertColumn(m_list, i, &column);
    }
    SetWindowRedraw(m_list, TRUE);
}

void CDataListCtrl::SaveColumnWidths() const
{
    std::vector<int> widths;
    for (int i = 0; i < m_columns; ++i)
        widths.push_back(ListView_GetColumnWidth(m_list, i));
    const std::wstring text = status_list::FormatColumnWidths(widths);
    // An empty text removes the stored value, so the next build uses the default widths.
    if (text.empty())
        CRegistry::DeleteValue(WidthsKey(), L"ColumnWidth");
    else
        CRegistry::WriteString(WidthsKey(), L"ColumnWidth", text);
}

void CDataListCtrl::ResetColumnWidths()
{
    if (MessageBoxFmt(GetParent(m_list), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_RESET_COLUMNS) != IDYES)
        return;
    // The defaults are worked out from the current width of the list, then stored as if the user
    // had set them.
    const std::vector<int> widths = DefaultWidths();
    for (int i = 0; i < m_columns; ++i)
        ListView_SetColumnWidth(m_list, i, widths[static_cast<std::size_t>(i)]);
    SaveColumnWidths();
}

// ---- Rows ----

void CDataListCtrl::SetItems(std::vector<CData*> items)
{
    m_items = std::move(items);
    Refill();
}

void CDataListCtrl::Refill()
{
    // Selection and focus are cleared before the count changes, so no old row number stays
    // selected.
    ListView_SetItemState(m_list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(m_list, static_cast<int>(m_items.size()), 0);
    InvalidateRect(m_list, nullptr, TRUE);
    // The callback runs because the selection was just cleared.
    if (m_onSelection)
        m_onSelection();
}

int CDataListCtrl::FindRow(const CData* item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void CDataListCtrl::RefreshRow(const CData* item)
{
    // The row is found by pointer; an item not in the list is not redrawn.
    const int row = FindRow(item);
    if (row >= 0)
        ListView_RedrawItems(m_list, row, row);
}

void CDataListCtrl::RefreshAllRows()
{
    // FALSE redraws every row without erasing the background.
    InvalidateRect(m_list, nullptr, FALSE);
}

CData* CDataListCtrl::GetData(int row) const
{
    // -1 stands for the first selected row; any other negative row, or one past the end, gives
    // nullptr.
    if (row == -1)
        row = ListView_GetNextItem(m_list, -1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<std::size_t>(row)];
}

std::vector<CData*> CDataListCtrl::GetSelectedItems() const
{
    std::vector<CData*> selected;
    for (int row = ListView_GetNextItem(m_list, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(m_list, row, LVNI_SELECTED))
        if (row < static_cast<int>(m_items.size()))
            selected.push_back(m_items[static_cast<std::size_t>(row)]);
    return selected;
}

void CDataListCtrl::SelectAll()
{
    ListView_SetItemState(m_list, -1, LVIS_SELECTED, LVIS_SELECTED);
}

CData* CDataListCtrl::FindFirstFailed()
{
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        // The first item whose status has a help anchor is the one returned, after its row is
        // scrolled into view.
        if (GetStatusInfo(m_items[row]->GetStatus()).helpAnchor != 0) {
            ListView_EnsureVisible(m_list, static_cast<int>(row), FALSE);
            return m_items[row];
        }
    }
    return nullptr;
}

// ---- Texts ----

int CDataListCtrl::GetImage(const CData& item) const
{
    // Ignored or excluded comes before on hold, and both before the status icon.
    if (item.IsIgnored() || !item.IsIncluded())
        return kImageIgnored;
    if (item.IsOnHold())
        return kIconOnHold;
    return GetStatusInfo(item.GetStatus()).iconClass;
}

std::wstring CDataListCtrl::GetSinceText(const CData& item) const
{
    const SYSTEMTIME& start = item.GetStatisticsStart();
    return NeverUpdated(start) ? LoadResourceString(IDS_UNAVAILABLE) : FormatLocalTime(start);
}

std::wstring CDataListCtrl::GetColumnText(const CData& item, int column) const
{
    if (column == 0)
        return item.GetDisplayName();
    if (m_view == kStatusView) {
        if (column == 1)
            return status_list::ToLower(item.GetTypeName());
        if (!item.IsIncluded())
            return LoadResourceString(IDS_STATUS_IGNORED);
        return item.GetStatusText();
    }
    // Statistics view: column 1 is the start of the statistics and every other column the
    // availability, e.g. "99.5%".
    return column == 1 ? GetSinceText(item) : FormatAvailability(item.GetAvailability());
}

std::wstring CDataListCtrl::GetAddressText(const CData& item) const
{
    // A pending new address comes first; a disconnected item that was never updated shows
    // "unavailable"; otherwise the address last sent.
    if (!item.GetNewAddress().empty())
        return item.GetNewAddress();
    if (item.GetStatus() == kNotConnected && NeverUpdated(item.GetLastUpdateTime()))
        return LoadResourceString(IDS_UNAVAILABLE);
    return item.GetLastUpdatedAddress();
}

std::wstring CDataListCtrl::GetInfoTip(const CData& item) const
{
    status_list::InfoTip tip;
    tip.name = item.GetDisplayName();
    if (const CItem* account = FindAccount(item))
        tip.service = account->GetParent() ? account->GetParent()->GetName() : account->GetName();
    tip.type = item.GetTypeName();
    tip.status = item.GetStatusText();
    tip.availability = item.GetAvailability();
    const SYSTEMTIME& start = item.GetStatisticsStart();
    tip.since = NeverUpdated(start) ? LoadResourceString(IDS_ROW_NEVER_UPDATED)
                                    : FormatText(LoadResourceString(IDS_ROW_SINCE).c_str(),
                                                 FormatLocalTime(start).c_str());
    tip.lastAddress = item.GetLastUpdatedAddress();
    tip.newAddress = GetAddressText(item);
    return status_list::ComposeInfoTip(LoadResourceString(IDS_ROW_INFO_TIP), tip);
}

// ---- Sorting ----

void CDataListCtrl::Sort(int column)
{
    struct Keyed {
        status_list::RowKey key;
        CData* item;
    };
    std::vector<Keyed> rows;
    rows.reserve(m_items.size());
    for (CData* item : m_items) {
        status_list::RowKey key;
        key.name = item->GetDisplayName();
        if (m_view == kStatusView) {
            key.type = item->GetTypeName();
            // The status key is the displayed column text, so excluded items sort by the "ignored"
            // text they show.
            key.status = GetColumnText(*item, 2);
        } else {
            const SYSTEMTIME& start = item->GetStatisticsStart();
            // Never-updated items get 0 as their start.
            key.since = NeverUpdated(start) ? 0 : CData::ToSeconds(start);
            key.availability = item->GetAvailability();
        }
        rows.push_back({std::move(key), item});
    }
    // The cast relies on the view values matching those of status_list::View.
    const auto view = static_cast<status_list::View>(m_view);
    // Keys are built once per item and the sort is stable, so rows with equal keys keep their
    // current order.
    std::stable_sort(rows.begin(), rows.end(), [view, column](const Keyed& a, const Keyed& b) {
        return status_list::SortsBefore(view, column, a.key, b.key);
    });
    // The sorted order replaces m_items; Refill then clears the selection, since row numbers now
    // point at other items.
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_items[i] = rows[i].item;
    Refill();
}

// ---- Messages ----

LRESULT CALLBACK CDataListCtrl::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data)
{
    auto* self = reinterpret_cast<CDataListCtrl*>(data);
    // On an empty list the default painting runs first and the hint is drawn over it.
    if (message == WM_PAINT && self->m_items.empty()) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        self->PaintEmptyText();
        return result;
    }
    // The double click on an empty list is not passed on to the list.
    if (message == WM_LBUTTONDBLCLK && self->m_items.empty()) {
        self->m_engine.RunGettingStarted();
        return 0;
    }
    if (message == WM_SETTINGCHANGE)
        self->ApplyClickStyle();
    return DefSubclassProc(window, message, wParam, lParam);
}

void CDataListCtrl::PaintEmptyText()
{
    RECT area{};
    GetClientRect(m_list, &area);
    RECT header{};
    if (const HWND headerWindow = ListView_GetHeader(m_list))
        GetWindowRect(headerWindow, &header);
    // The hint starts 10 pixels below the header; without a header the rectangle stays zero and
    // only the offset applies.
    area.top += (header.bottom - header.top) + kEmptyTextOffset;
    const HDC dc = GetDC(m_list);
    // The hint is drawn in the list's own font, in the window colours.
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(m_list, WM_GETFONT, 0, 0)));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    const std::wstring text = LoadResourceString(IDS_EMPTY_LIST);
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(m_list, dc);
}

std::optional<LRESULT> CDataListCtrl::OnNotify(NMHDR& header)
{
    if (header.hwndFrom == ListView_GetHeader(m_list) && (header.code == HDN_ENDTRACKW || header.code == HDN_ENDTRACKA)) {
        // The list takes the new width after this notification.
        PostMessageW(GetParent(m_list), WM_APP, 0, 0);
        // nullopt lets the default handling go on, so the list still applies the width.
        return std::nullopt;
    }
    if (header.hwndFrom != m_list)
        return std::nullopt;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& cell = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        // A negative row becomes -2 so GetData does not take it for the selected row and returns
        // nullptr.
        const CData* item = GetData(cell.iItem < 0 ? -2 : cell.iItem);
        if (!item)
            return 0;
        if (cell.mask & LVIF_TEXT) {
            // The text goes through m_cellText and is cut to the buffer size the list gives.
            m_cellText = GetColumnText(*item, cell.iSubItem);
            lstrcpynW(cell.pszText, m_cellText.c_str(), cell.cchTextMax);
        }
        if (cell.mask & LVIF_IMAGE)
            cell.iImage = GetImage(*item);
        return 0;
    }
    case LVN_GETINFOTIPW: {
        auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
        if (const CData* item = GetData(tip.iItem < 0 ? -2 : tip.iItem))
            lstrcpynW(tip.pszText, GetInfoTip(*item).c_str(), tip.cchTextMax);
        return 0;
    }
    case LVN_COLUMNCLICK:
        Sort(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
        return 0;
    case LVN_ITEMCHANGED:
    // LVN_ODSTATECHANGED reports state changes of a range of rows in the virtual list, so both
    // reach the selection callback.
    case LVN_ODSTATECHANGED:
        if (m_onSelection)
            m_onSelection();
        return 0;
    case LVN_ITEMACTIVATE:
        // Activating a row shows its details; a row out of range shows nothing.
        ShowDetails(GetData(reinterpret_cast<NMITEMACTIVATE&>(header).iItem));
        return 0;
    default:
        return std::nullopt;
    }
}

bool CDataListCtrl::TranslateAccelerator(MSG& message)
{
    // Only keystrokes sent to the list are translated, and their commands go to the parent window.
    return m_accelerators && message.hwnd == m_list &&
           ::TranslateAcceleratorW(GetParent(m_list), m_accelerators, &message) != 0;
}

void CDataListCtrl::ShowContextMenu(POINT point)
{
    const int row = ListView_GetNextItem(m_list, -1, LVNI_SELECTED);
    // (-1, -1) comes from the keyboard: the menu then opens near the selected row's label, or
    // below the header when no row is selected.
    if (point.x == -1 && point.y == -1) {
        RECT place{};
        if (row >= 0) {
            ListView_GetItemRect(m_list, row, &place, LVIR_LABEL);
            point = {place.left + 15, place.top + 8};
        } else {
            if (const HWND headerWindow = ListView_GetHeader(m_list))
                GetWindowRect(headerWindow, &place);
            point = {15, place.bottom - place.top + 8};
        }
        ClientToScreen(m_list, &point);
    }
    CData* item = GetData(row);
    // A selected row gets the item menu, no selection the list menu.
    CFancyMenu menu(item ? IDR_ITEM_MENU : IDR_LIST_MENU);
    if (!menu.IsLoaded()) {
        MessageBoxFmt(GetParent(m_list), MB_OK | MB_ICONERROR, kMenuMissingText);
        return;
    }
    const HMENU popup = menu.GetPopup();
    const auto gray = [popup](UINT id) { EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED); };
    if (!item) {
        const CConnectionSet& connections = m_engine.GetConnections();
        // Without a selection, copying needs some connection online, since the copied text is then
        // the connections summary.
        if (!connections.IsAnyOnline())
            gray(ID_LIST_COPY_ADDRESS);
    } else if (item->GetStatus() == kUpdating) {
        // An item being updated cannot be updated, ignored, deleted or released from hold.
        for (const UINT id : {ID_LIST_FORCE_UPDATE, ID_LIST_IGNORE, ID_LIST_DELETE, ID_LIST_CLEAR_HOLD})
            gray(id);
    } else {
        if (item->IsOnHold() || item->GetStatus() == kNotConnected) {
            gray(ID_LIST_COPY_ADDRESS);
            gray(ID_LIST_FORCE_UPDATE);
        }
        if (!item->IsOnHold())
            gray(ID_LIST_CLEAR_HOLD);
        // Ignored or excluded items show "ignore" ticked and cannot be forced; an excluded item
        // cannot have its ignore toggled at all.
        if (item->IsIgnored() || !item->IsIncluded()) {
            gray(ID_LIST_FORCE_UPDATE);
            CheckMenuItem(popup, ID_LIST_IGNORE, MF_BYCOMMAND | MF_CHECKED);
        }
        if (!item->IsIncluded())
            gray(ID_LIST_IGNORE);
    }
    const bool rightToLeft = (GetWindowLongW(GetParent(m_list), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    menu.SetRightToLeft(rightToLeft);
    menu.SetLargeImages(false);
    // The item menu's default entry is the details; the command chosen is sent to the parent as
    // WM_COMMAND.
    const UINT command = menu.Track(GetParent(m_list), point, item ? ID_LIST_DETAILS : 0);
    if (command)
        SendMessageW(GetParent(m_list), WM_COMMAND, command, 0);
}

// ---- Commands ----

bool CDataListCtrl::OnCommand(UINT id)
{
    switch (id) {
    case ID_LIST_DETAILS:
        ShowDetails(GetData(-1));
        return true;
    case ID_LIST_FORCE_UPDATE:
        ForceUpdate();
        return true;
    case ID_LIST_COPY_ADDRESS:
        CopyAddress();
        return true;
    case ID_LIST_IGNORE:
        ToggleIgnored();
        return true;
    case ID_LIST_CLEAR_HOLD:
        ClearHold();
        return true;
    case ID_LIST_DELETE:
        DeleteSelected();
        return true;
    case ID_LIST_SELECT_ALL:
        SelectAll();
        return true;
    case ID_LIST_RESET_COLUMNS:
        ResetColumnWidths();
        return true;
    case ID_LIST_RESET_STATISTICS:
        if (MessageBoxFmt(GetParent(m_list), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_RESET_SELECTED) == IDYES)
            ResetStatistics(false);
        return true;
    case ID_RESET_STATISTICS:
        if (MessageBoxFmt(GetParent(m_list), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_RESET_ALL) == IDYES)
            ResetStatistics(true);
        return true;
    default:
        return false;
    }
}

void CDataListCtrl::ShowDetails(CData* item)
{
    if (item)
        item->ShowInformation();
}

void CDataListCtrl::ForceUpdate()
{
    // Every selected row is updated, not just the first.
    m_engine.GetCycle().ForceUpdate(GetSelectedItems());
}

void CDataListCtrl::CopyAddress()
{
    std::wstring text;
    if (const CData* item = GetData(-1)) {
        // With a selected row its address is copied, else the summary of all connections; nothing
        // is copied when the text is empty.
        text = GetAddressText(*item);
    } else if (const CConnections* connections = m_engine.GetCycle().GetConnections()) {
        text = connections->GetSummary();
    }
    if (!text.empty() && OpenClipboard(GetParent(m_list)))
        SetClipboardText(text);
}

void CDataListCtrl::ToggleIgnored()
{
    for (CData* item : GetSelectedItems())
        item->ToggleIgnored();
    RefreshAllRows();
}

void CDataListCtrl::ClearHold()
{
    if (MessageBoxFmt(GetParent(m_list), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_CLEAR_HOLD) != IDYES)
        return;
    // Only the first selected item is released, and only if it is still on hold once the question
    // is answered.
    if (CData* item = GetData(-1); item && item->IsOnHold())
        item->ClearHold();
}

void CDataListCtrl::DeleteSelected()
{
    if (ListView_GetSelectedCount(m_list) == 0 ||
        MessageBoxFmt(GetParent(m_list), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_DELETE) != IDYES)
        return;
    std::vector<CData*> kept;
    std::vector<int> keptSelected;
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        CData* item = m_items[row];
        const bool selected = ListView_GetItemState(m_list, static_cast<int>(row), LVIS_SELECTED) != 0;
        // Unselected rows and items being updated are kept.
        if (!selected || item->GetStatus() == kUpdating) {
            kept.push_back(item);
            continue;
        }
        CItem* parent = item->GetParent();
        // The parent forgets its default before the item goes.
        if (item->IsDefault())
            parent->ResetDefault();
        const std::wstring key = item->GetKeyPath();
        const std::size_t slash = key.find_last_of(L'\\');
        // The item's key is deleted from its parent key: "A\B\C" deletes "C" under "A\B"; a path
        // without a backslash deletes nothing.
        if (slash != std::wstring::npos)
            CRegistry::DeleteKey(key.substr(0, slash), key.substr(slash + 1));
        if (CItemConnection* connection = m_engine.FindConnection(item->GetConnectionInUse()))
            connection->RemoveFailed(item);
        item->OnDelete();
        parent->RemoveChild(item);   // destroys the item
    }
    // Updating items stay, deselected; the others are gone.
    SetItems(std::move(kept));
    // The parent is told with WM_APP + 1, after the list holds the kept items.
    SendMessageW(GetParent(m_list), WM_APP + 1, 0, 0);
}

void CDataListCtrl::ResetStatistics(bool all)
{
    // all takes every row; otherwise only the selected ones.
    for (CData* item : all ? m_items : GetSelectedItems())
        item->ResetStatistics();
    RefreshAllRows();
}

bool CDataListCtrl::ExportStatistics(const std::wstring& path) const
{
    // An existing file is overwritten, and the file is not shared while open.
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    for (const CData* item : m_items) {
        const std::wstring line = status_list::CsvLine(
            {item->GetDisplayName(), GetSinceText(*item), FormatAvailability(item->GetAvailability())});
        // Each line is turned into the ANSI code page: a first call measures the size, a second
        // converts.
        const int size = WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                             nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                            nullptr);
        DWORD written = 0;
        // The export stops at the first failed or short write; what was written stays in the file.
        if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size())
            return false;
    }
    return true;
}
