/*
 * Runs a UPnP search for Internet gateway devices while attached to a list view, and keeps m_rows
 * and the control's items in the same order. The finder's callbacks only package each report and
 * post it to the list window. ListProc, installed as a window subclass, unpacks the report on the
 * window's thread and calls OnAdded or OnRemoved, which change both the control and m_rows. Attach
 * starts everything; Detach cancels the search, frees the reports still queued and removes the
 * subclass. While no row exists, painting adds a searching or nothing-found text.
 */
#include "ui/UPnPDeviceListCtrl.h"

#include <commctrl.h>

#include "detection/UPnPGateway.h"
#include "detection/UPnPHttp.h"
#include "ui/ConnectionRules.h"
#include "ui/UiResources.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "util/Utf.h"

namespace {

// Attach and Detach must pass the same id with ListProc for the subclass to be removed.
constexpr UINT_PTR kSubclassId = 1;
// Gap in pixels between the header's bottom and the empty-list text.
constexpr int kEmptyTextOffset = 10;
// Room around a header's text and its dividers.
constexpr int kColumnPadding = 24;
// Posted by the finder's thread: a new row (lParam Row*), a removed UDN
// (lParam std::wstring*), the search's end.
constexpr UINT kMsgAdded = WM_APP + 40;
constexpr UINT kMsgRemoved = WM_APP + 41;
// DropPosted peeks the range kMsgAdded..kMsgComplete, so these three must stay consecutive with
// kMsgAdded lowest.
constexpr UINT kMsgComplete = WM_APP + 42;

}  // namespace

CUPnPDeviceListCtrl::CUPnPDeviceListCtrl(UPnPFinderFactory finderFactory) : m_finderFactory(std::move(finderFactory))
{
}

// Detaching here cancels the search and frees queued reports before the rows are destroyed.
CUPnPDeviceListCtrl::~CUPnPDeviceListCtrl() { Detach(); }

void CUPnPDeviceListCtrl::Attach(HWND list)
{
    m_list = list;
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    // Column titles come from one resource string split into choices. OnAdded fills column 0 with
    // the host and column 1 with the model.
    const std::vector<std::wstring> titles = connection_rules::SplitChoices(LoadResourceString(IDS_UPNP_DEVICE_COLUMNS));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<wchar_t*>(titles[i].c_str());
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
    // Each column as wide as its header (the last one takes the rest).
    for (std::size_t i = 0; i + 1 < titles.size(); ++i)
        ListView_SetColumnWidth(list, static_cast<int>(i),
                                ListView_GetStringWidth(list, titles[i].c_str()) + kColumnPadding);
    // The last column takes the remaining width; with a single title, that column is the only one.
    if (!titles.empty())
        ListView_SetColumnWidth(list, static_cast<int>(titles.size() - 1), LVSCW_AUTOSIZE_USEHEADER);
    // The subclass holds this pointer, so the object must stay alive until Detach removes it.
    SetWindowSubclass(list, &ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));

    // Every gateway device, whatever device the gateway is bound to.
    m_searching = true;
    // Without a factory, or when the search can't be created or started, m_finder ends up null and
    // the list shows the nothing-found text at once.
    m_finder = m_finderFactory ? m_finderFactory() : nullptr;
    LONG handle = 0;
    // The handle is stored before starting because every report is checked against m_findHandle.
    if (m_finder && SUCCEEDED(m_finder->CreateAsyncFind(CUPnPGateway::kInternetGatewayDevice, 0, this, handle))) {
        m_findHandle = handle;
        // A search that was created but failed to start is cancelled before the finder is dropped.
        if (FAILED(m_finder->StartAsyncFind(handle))) {
            m_finder->CancelAsyncFind(handle);
            m_finder.reset();
            m_findHandle = 0;
        }
    } else {
        m_finder.reset();
    }
    if (!m_finder)
        m_searching = false;  // nothing will be found
}

void CUPnPDeviceListCtrl::Detach()
{
    // The search is cancelled first, and then DropPosted frees what was already queued.
    if (m_finder) {
        m_finder->CancelAsyncFind(m_findHandle);
        m_finder.reset();
        m_findHandle = 0;
    }
    if (m_list) {
        DropPosted();
        RemoveWindowSubclass(m_list, &ListProc, kSubclassId);
        m_list = nullptr;
    }
    m_rows.clear();
}

// Reports still queued when the search ended own their payload.
void CUPnPDeviceListCtrl::DropPosted()
{
    MSG msg;
    // Only this window's messages in the private range are taken. kMsgComplete carries nothing to
    // free.
    while (PeekMessageW(&msg, m_list, kMsgAdded, kMsgComplete, PM_REMOVE)) {
        if (msg.message == kMsgAdded)
            delete reinterpret_cast<Row*>(msg.lParam);
        else if (msg.message == kMsgRemoved)
            delete reinterpret_cast<std::wstring*>(msg.lParam);
    }
}

const CUPnPDeviceListCtrl::Row* CUPnPDeviceListCtrl::Selected() const
{
    if (!m_list)
        return nullptr;
    const int index = ListView_GetNextItem(m_list, -1, LVNI_SELECTED);
    // The control's index is also the index into m_rows, since both keep the same order. An index
    // past m_rows gives null.
    return index >= 0 && static_cast<std::size_t>(index) < m_rows.size() ? &m_rows[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

void CUPnPDeviceListCtrl::DeviceAdded(LONG findHandle, const std::shared_ptr<IQxUPnPDevice>& device)
{
    // Reports from another search, or ones without a device, are ignored. This runs on the
    // finder's thread, so it only builds the row and never touches the control.
    if (findHandle != m_findHandle || !device)
        return;
    auto row = std::make_unique<Row>();
    row->udn = device->UniqueDeviceName();
    row->model = device->ModelName();
    // The host is parsed from the presentation URL in UTF-8 and converted back.
    row->host = utf::FromUtf8(upnp::UrlHost(utf::ToUtf8(device->PresentationURL())));
    row->device = device;
    // If posting fails, the unique_ptr still owns the row and frees it. On success, ownership
    // passes to the message and ListProc or DropPosted deletes the row.
    if (PostMessageW(m_list, kMsgAdded, 0, reinterpret_cast<LPARAM>(row.get())))
        row.release();
}

void CUPnPDeviceListCtrl::DeviceRemoved(LONG findHandle, const std::wstring& udn)
{
    if (findHandle != m_findHandle)
        return;
    auto text = std::make_unique<std::wstring>(udn);
    // Same hand-off as for added rows: ListProc or DropPosted deletes the string.
    if (PostMessageW(m_list, kMsgRemoved, 0, reinterpret_cast<LPARAM>(text.get())))
        text.release();
}

void CUPnPDeviceListCtrl::SearchComplete(LONG findHandle)
{
    if (findHandle == m_findHandle)
        PostMessageW(m_list, kMsgComplete, 0, 0);
}

void CUPnPDeviceListCtrl::DeleteRow(const std::wstring& udn)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // UDNs compare without case. Only the first match is removed, and nothing happens when
        // none matches.
        if (EqualsNoCase(m_rows[i].udn, udn)) {
            ListView_DeleteItem(m_list, static_cast<int>(i));
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void CUPnPDeviceListCtrl::SelectFirstWhenNone()
{
    // Selects and focuses row 0 only when nothing is selected, then notifies the owner even if the
    // selection did not change.
    if (!m_rows.empty() && ListView_GetNextItem(m_list, -1, LVNI_SELECTED) < 0)
        ListView_SetItemState(m_list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (m_onChanged)
        m_onChanged();
}

void CUPnPDeviceListCtrl::OnAdded(std::unique_ptr<Row> row)
{
    // Removing an earlier row with the same UDN first moves a re-announced device to the top
    // instead of listing it twice.
    DeleteRow(row->udn);
    // A device without a host shows the default text in column 0.
    const std::wstring host = row->host.empty() ? LoadResourceString(IDS_DEFAULT_SUFFIX) : row->host;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = const_cast<wchar_t*>(host.c_str());
    ListView_InsertItem(m_list, &item);
    ListView_SetItemText(m_list, 0, 1, const_cast<wchar_t*>(row->model.c_str()));
    // Inserting at the front of m_rows matches the new item at index 0, which keeps both orders
    // aligned.
    m_rows.insert(m_rows.begin(), std::move(*row));
    SelectFirstWhenNone();
}

void CUPnPDeviceListCtrl::OnRemoved(const std::wstring& udn)
{
    DeleteRow(udn);
    // Repainting lets the empty-list text appear once the last row is gone.
    InvalidateRect(m_list, nullptr, TRUE);
    SelectFirstWhenNone();
}

void CUPnPDeviceListCtrl::PaintEmptyText() const
{
    RECT area{};
    GetClientRect(m_list, &area);
    RECT header{};
    GetWindowRect(ListView_GetHeader(m_list), &header);
    // The text starts below the header: a header 24 pixels high puts it 34 pixels down in the
    // client area.
    area.top += (header.bottom - header.top) + kEmptyTextOffset;
    const HDC dc = GetDC(m_list);
    // The list's own font is selected for drawing and restored before the DC is released.
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(m_list, WM_GETFONT, 0, 0)));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The searching text shows until the search completes or fails to start; after that, the
    // no-devices text.
    const std::wstring text = LoadResourceString(m_searching ? IDS_UPNP_SEARCHING : IDS_UPNP_NO_DEVICES);
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(m_list, dc);
}

LRESULT CALLBACK CUPnPDeviceListCtrl::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self)
{
    auto& list = *reinterpret_cast<CUPnPDeviceListCtrl*>(self);
    switch (message) {
    case kMsgAdded:
        // The message owns its payload, and wrapping it in a unique_ptr frees the payload after
        // handling.
        list.OnAdded(std::unique_ptr<Row>(reinterpret_cast<Row*>(lParam)));
        return 0;
    case kMsgRemoved: {
        const std::unique_ptr<std::wstring> udn(reinterpret_cast<std::wstring*>(lParam));
        list.OnRemoved(*udn);
        return 0;
    }
    case kMsgComplete:
        list.m_searching = false;
        // Only the empty-list text depends on m_searching, so a repaint updates it.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        // The control paints first, and the text is drawn over it only when there are no rows.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (list.m_rows.empty())
            list.PaintEmptyText();
        return result;
    }
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}
