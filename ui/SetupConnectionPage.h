#pragma once
// The "Connections" page: the connection candidates with check boxes,
// grouped by kind and greyed when not present; the ticked ones become the
// watched connections on OK.

#include <vector>

#include "ui/ConnectionImages.h"
#include "ui/QxPropertyPage.h"
#include "util/UniqueHandle.h"

class CConnections;
class CConnectoid;

class CSetupConnectionPage : public CQxPropertyPage {
public:
    // The candidates must be built (CConnections::Enumerate) before the
    // page is shown.
    explicit CSetupConnectionPage(CConnections& connections);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnValidate() override;
    void OnApply() override;

private:
    void FillList();
    // The candidate of a row; null for none.
    CConnectoid* CandidateAt(int row) const;
    int SelectedRow() const;
    void UpdateButtons();
    void Configure(int row);
    void Remove(int row);
    void OnTicked(int row, bool ticked);

    CConnections& m_connections;
    CConnectionImages m_images;
    UniqueGdiObject m_titleFont;
    // Candidates the user removed: no longer listed, dropped on OK.
    std::vector<CConnectoid*> m_removed;
    bool m_filling = false;
};
