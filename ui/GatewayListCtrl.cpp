/*
 * Drives a list view of detection gateways. Attach fills the columns and rows from the set and
 * subclasses the list so that an empty list draws a hint. Add, the removals and Refresh change
 * only the view. m_rows mirrors the list view row for row, so every insert or delete touches both
 * at the same index. m_added owns gateways added here until Apply hands them to the set together
 * with the row order; gateways the set drops are uninitialized.
 */
#include "ui/GatewayListCtrl.h"

#include <commctrl.h>

#include <algorithm>

#include "detection/Gateway.h"
#include "detection/GatewaySet.h"
#include "ui/ConnectionRules.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// Both SetWindowSubclass and RemoveWindowSubclass must name this id together with ListProc.
constexpr UINT_PTR kSubclassId = 1;
constexpr int kEmptyTextMargin = 8;

// The list has no rows: the built-in detection is used, and the list says so.
void PaintEmptyText(HWND list)
{
    RECT area{};
    GetClientRect(list, &area);
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    // The text starts below the header plus a margin; the header's height comes from its window
    // rectangle because it lies inside the list's client area.
    area.top += (header.bottom - header.top) + kEmptyTextMargin;
    InflateRect(&area, -kEmptyTextMargin, 0);
    const HDC dc = GetDC(list);
    // The list's own font is selected, and the old font is restored before the DC is released.
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = LoadResourceString(IDS_AUTOMATIC_DETECTION);
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
}

}  // namespace

CGatewayListCtrl::~CGatewayListCtrl()
{
    Detach();
}

void CGatewayListCtrl::Attach(HWND list, const CGatewaySet& set)
{
    m_list = list;
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    RECT area{};
    GetClientRect(list, &area);
    const std::vector<std::wstring> titles = connection_rules::SplitChoices(LoadResourceString(IDS_GATEWAY_COLUMNS));
    // The columns share the client width evenly; for example, a width of 300 with two titles gives
    // each column 150.
    const int width = titles.empty() ? area.right : area.right / static_cast<int>(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(titles[i].c_str());
        column.cx = width;
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
    for (const auto& gateway : set.GetGateways()) {
        // Rows and m_rows are appended together, so row i is m_rows[i]; these gateways stay owned
        // by the set.
        InsertRow(static_cast<int>(m_rows.size()), *gateway, gateway->IsEnabled());
        m_rows.push_back(gateway.get());
    }
    SetWindowSubclass(list, &ListProc, kSubclassId, 0);
}

void CGatewayListCtrl::Detach()
{
    // The window may already be gone when the destructor calls this; IsWindow skips the removal
    // then.
    if (m_list && IsWindow(m_list))
        RemoveWindowSubclass(m_list, &ListProc, kSubclassId);
    m_list = nullptr;
}

void CGatewayListCtrl::InsertRow(int row, CGateway& gateway, bool enabled)
{
    std::wstring address = gateway.GetAddressText();
    std::wstring name = gateway.GetName();
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = address.data();
    item.lParam = reinterpret_cast<LPARAM>(&gateway);
    ListView_InsertItem(m_list, &item);
    // Column 0 holds the address as the item text, column 1 the name.
    ListView_SetItemText(m_list, row, 1, name.data());
    ListView_SetCheckState(m_list, row, enabled);
}

void CGatewayListCtrl::Refresh(const CGateway& gateway)
{
    // A gateway that is not listed, for example one already removed, is ignored.
    const auto found = std::find(m_rows.begin(), m_rows.end(), &gateway);
    if (found == m_rows.end())
        return;
    const int row = static_cast<int>(found - m_rows.begin());
    std::wstring address = gateway.GetAddressText();
    std::wstring name = gateway.GetName();
    ListView_SetItemText(m_list, row, 0, address.data());
    ListView_SetItemText(m_list, row, 1, name.data());
}

void CGatewayListCtrl::Add(std::unique_ptr<CGateway> gateway)
{
    if (!gateway)
        return;
    const int row = static_cast<int>(m_rows.size());
    InsertRow(row, *gateway, gateway->IsEnabled());
    m_rows.push_back(gateway.get());
    m_added.push_back(std::move(gateway));
    // Runs after the append and keeps the earlier row of a same-device pair, so a new duplicate of
    // a listed gateway is removed again at once and freed from m_added.
    RemoveDuplicates();
}

void CGatewayListCtrl::RemoveDuplicates()
{
    for (size_t first = 0; first < m_rows.size(); ++first) {
        // later advances only when no row was erased, because EraseRow shifts the next row into
        // the same index.
        for (size_t later = first + 1; later < m_rows.size();) {
            if (m_rows[first]->IsSameDevice(*m_rows[later]))
                EraseRow(later);
            else
                ++later;
        }
    }
}

void CGatewayListCtrl::EraseRow(size_t row)
{
    // The pointer is taken before the erase so it can still be matched in m_added.
    CGateway* gateway = m_rows[row];
    ListView_DeleteItem(m_list, static_cast<int>(row));
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    // One added here goes at once; one of the set when the page is applied.
    const auto added = std::find_if(m_added.begin(), m_added.end(),
                                    [gateway](const auto& owned) { return owned.get() == gateway; });
    if (added != m_added.end())
        m_added.erase(added);
    // The whole list is repainted so the subclass draws the empty-list text.
    if (m_rows.empty())
        InvalidateRect(m_list, nullptr, TRUE);
}

void CGatewayListCtrl::RemoveSelected()
{
    // Walks from the last row down, so an erase never shifts a row not yet visited.
    for (size_t row = m_rows.size(); row-- > 0;)
        if (ListView_GetItemState(m_list, static_cast<int>(row), LVIS_SELECTED) & LVIS_SELECTED)
            EraseRow(row);
}

void CGatewayListCtrl::RemoveAll()
{
    while (!m_rows.empty())
        EraseRow(m_rows.size() - 1);
}

CGateway* CGatewayListCtrl::GetSelected() const
{
    const int row = ListView_GetNextItem(m_list, -1, LVNI_SELECTED);
    // A result of -1 means no selection; a row without an m_rows entry also yields null.
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

std::optional<LRESULT> CGatewayListCtrl::OnNotify(NMHDR& header) const
{
    // Only info tips of this list are handled; nullopt leaves every other notification to the
    // caller.
    if (header.hwndFrom != m_list || header.code != LVN_GETINFOTIPW)
        return std::nullopt;
    auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
    // lstrcpynW cuts the description to cchTextMax characters, terminator included.
    if (tip.iItem >= 0 && static_cast<size_t>(tip.iItem) < m_rows.size())
        lstrcpynW(tip.pszText, m_rows[static_cast<size_t>(tip.iItem)]->GetDescription().c_str(), tip.cchTextMax);
    return 0;
}

void CGatewayListCtrl::Apply(CGatewaySet& set)
{
    // Check states are copied before Replace so the set receives the gateways with their final
    // Enabled value.
    for (size_t row = 0; row < m_rows.size(); ++row)
        m_rows[row]->SetEnabled(ListView_GetCheckState(m_list, static_cast<int>(row)) != FALSE);
    // Replace takes the added gateways; m_added is cleared afterwards because a moved-from
    // vector's contents are unspecified.
    std::vector<std::unique_ptr<CGateway>> dropped = set.Replace(m_rows, std::move(m_added));
    m_added.clear();
    for (const auto& gateway : dropped)
        gateway->Uninitialize();
}

LRESULT CALLBACK CGatewayListCtrl::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR /*id*/, DWORD_PTR /*data*/)
{
    // Only an empty list gets the extra text, drawn after the default painting so it lies on top.
    if (message == WM_PAINT && ListView_GetItemCount(window) == 0) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        PaintEmptyText(window);
        return result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
