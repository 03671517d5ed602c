#pragma once
// The status list: one row per data item of the current identity, in the
// order update passes start them. An owner-data list view: rows hold only
// the item pointers and their texts are asked for when a row is painted,
// so thousands of items cost nothing to list.
//
// Two views: status (host, type, status) and statistics (host, since,
// availability), each with its column widths kept under "Status\<view>".

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/UniqueHandle.h"

class CData;
class CQuorvex;


class CDataListCtrl {
public:
    enum View { kStatusView = 0, kStatisticsView = 1 };

    explicit CDataListCtrl(CQuorvex& engine) : m_engine(engine) {}
    CDataListCtrl(const CDataListCtrl&) = delete;
    CDataListCtrl& operator=(const CDataListCtrl&) = delete;
    ~CDataListCtrl();

    // Takes the list control of the window: images, styles, status view.
    void Attach(HWND list);
    HWND GetHwnd() const { return m_list; }
    // The shell's single-click setting may have changed.
    void ApplyClickStyle();

    void SetView(View view);
    View GetView() const { return m_view; }

    // The rows, in list order.
    void SetItems(std::vector<CData*> items);
    const std::vector<CData*>& GetItems() const { return m_items; }
    std::vector<CData*> GetSelectedItems() const;
    // The item of the row, or of the first selected row for -1; null when none.
    CData* GetData(int row) const;
    int FindRow(const CData* item) const;
    void RefreshRow(const CData* item);
    void RefreshAllRows();
    void SelectAll();
    // The first row whose item failed with a status that has a help page,
    // scrolled into view; null when none.
    CData* FindFirstFailed();

    // The address the "IP Address" box shows for an item.
    std::wstring GetAddressText(const CData& item) const;

    // Called when the selection changed.
    void SetSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }

    // Messages the dialog hands on; a value when handled.
    std::optional<LRESULT> OnNotify(NMHDR& header);
    bool OnCommand(UINT id);
    bool TranslateAccelerator(MSG& message);
    // The context menu at the point (screen; -1,-1 from the keyboard).
    void ShowContextMenu(POINT point);

    // Resets the statistics of every row or of the selected ones.
    void ResetStatistics(bool all);
    // One line per row; false when the file could not be written.
    bool ExportStatistics(const std::wstring& path) const;
    void SaveColumnWidths() const;
    void ResetColumnWidths();

    // The texts of a row's column in the current view.
    std::wstring GetColumnText(const CData& item, int column) const;

private:
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
    void PaintEmptyText();
    void BuildColumns();
    std::vector<int> DefaultWidths() const;
    std::wstring WidthsKey() const;
    int GetImage(const CData& item) const;
    std::wstring GetSinceText(const CData& item) const;
    std::wstring GetInfoTip(const CData& item) const;
    void Sort(int column);
    void Refill();
    void ShowDetails(CData* item);
    void CopyAddress();
    void ToggleIgnored();
    void ClearHold();
    void DeleteSelected();
    void ForceUpdate();

    CQuorvex& m_engine;
    HWND m_list = nullptr;
    View m_view = kStatusView;
    int m_columns = 0;
    std::vector<CData*> m_items;
    UniqueImageList m_images;
    HACCEL m_accelerators = nullptr;
    std::function<void()> m_onSelection;
    // The text of the cell the list asked for last.
    std::wstring m_cellText;
};
