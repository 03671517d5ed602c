/*
 * Provides a base status view that keeps what the engine told it: shown, busy, the pending count
 * and the addresses. The engine can read these back without any window. It writes debug log lines
 * for create, destroy, show, status and pending changes, and it has no rows. A real window
 * overrides the virtual methods.
 */
#include "app/StatusView.h"

#include "app/Quorvex.h"
#include "app/QxLogFile.h"

using Severity = CQxLogFile::Severity;

bool CStatusView::Create()
{
    QxLog().Write(Severity::Debug, L"Status window created");
    return true;
}

void CStatusView::Destroy()
{
    // Destroy clears the shown flag too, so IsShown is false afterwards even without a
    // Show(false).
    m_shown = false;
    QxLog().Write(Severity::Debug, L"Status window destroyed");
}

void CStatusView::Show(bool show)
{
    m_shown = show;
    QxLog().Write(Severity::Debug, show ? L"Status window shown" : L"Status window hidden");
}

void CStatusView::RefreshStatus(unsigned statusTextId, bool refreshRows)
{
    QxLog().Write(Severity::Debug, L"Status %u%s", statusTextId, refreshRows ? L" with rows" : L"");
}

void CStatusView::RefreshIdentity()
{
}

void CStatusView::RefreshRows()
{
}

void CStatusView::ClearItems()
{
}

std::size_t CStatusView::GetItemCount() const
{
    // With no rows the count is 0, even when the current identity has items.
    return 0;
}

void CStatusView::RefreshRow(CData* /*item*/) {}

std::vector<CData*> CStatusView::GetRowItems(const CQuorvex& engine) const
{
    // The engine's current items stand in for the rows, so update passes still reach every item
    // without a window.
    return engine.GetCurrentDataItems();
}

void CStatusView::SetBusy(bool busy)
{
    m_busy = busy;
}

void CStatusView::SetPendingCount(int count)
{
    m_pending = count;
    QxLog().Write(Severity::Debug, L"Pending %d", count);
}

void CStatusView::SetAddresses(const std::vector<std::wstring>& addresses)
{
    m_addresses = addresses;
}
