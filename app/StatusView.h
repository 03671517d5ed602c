#pragma once
// What the engine asks of the status window: create it hidden, show and
// hide it, refresh its global state, identity line and item rows. This
// base keeps the state and shows nothing (it writes debug lines to the
// log); the status window derives from it.

#include <cstddef>

class CData;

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

private:
    bool m_shown = false;
};
