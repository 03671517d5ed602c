#pragma once
// What the engine asks of the status window: create it hidden, show and
// hide it, refresh its global state, identity line and item rows. This
// base keeps the state and shows nothing (it writes debug lines to the
// log); the status window derives from it.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

class CData;
class CQuorvex;

class CStatusView {
public:
    CStatusView() = default;
    CStatusView(const CStatusView&) = delete;
    CStatusView& operator=(const CStatusView&) = delete;
    virtual ~CStatusView() = default;

    // Creates the window hidden; false when it cannot be created.
    virtual bool Create();
    virtual void Destroy();
    virtual void Show(bool show);
    bool IsShown() const { return m_shown; }

    // statusTextId: the global state ("Offline", "Online", ...).
    virtual void RefreshStatus(unsigned statusTextId, bool refreshRows);
    virtual void RefreshIdentity();
    virtual void RefreshRows();
    // Rewrites the row of one data item.
    virtual void RefreshRow(CData* item);
    // Empties the item list before the identities are loaded again.
    virtual void ClearItems();
    // The data items listed (every item of the current identity).
    virtual std::size_t GetItemCount() const;
    // The data items of the rows in list order: update passes start them
    // in this order. The base has no rows and answers the current
    // identity's items.
    virtual std::vector<CData*> GetRowItems(const CQuorvex& engine) const;
    // The items of the selected rows, in list order.
    virtual std::vector<CData*> GetSelectedItems() const { return {}; }
    // Updates run: animation and the Cancel button.
    virtual void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }
    // The "Pending" field.
    virtual void SetPendingCount(int count);
    int GetPendingCount() const { return m_pending; }
    // The current addresses of the connected connections.
    virtual void SetAddresses(const std::vector<std::wstring>& addresses);
    const std::vector<std::wstring>& GetAddresses() const { return m_addresses; }

    // What the tray menu asks of the window; the base has no window and
    // does nothing.
    virtual HWND GetWindow() const { return nullptr; }
    virtual void ShowStatisticsView() {}
    // The statistics of every row as comma-separated lines; false when the
    // file could not be written.
    virtual bool ExportStatistics(const std::wstring& /*path*/) { return false; }
    virtual void ResetAllStatistics() {}
    // The first row whose item failed with a status that has a help page.
    virtual CData* FindFirstFailed() { return nullptr; }

private:
    bool m_shown = false;
    bool m_busy = false;
    int m_pending = 0;
    std::vector<std::wstring> m_addresses;
};
