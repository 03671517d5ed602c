#pragma once
// The list of detection gateways on an adapter's General page. It shows a
// copy of the gateway set's list (the gateways themselves are the set's)
// plus the gateways added since, each row's check box standing for
// Enabled. Nothing reaches the set before Apply.
// Main thread only.

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

class CGateway;
class CGatewaySet;

class CGatewayListCtrl {
public:
    CGatewayListCtrl() = default;
    CGatewayListCtrl(const CGatewayListCtrl&) = delete;
    CGatewayListCtrl& operator=(const CGatewayListCtrl&) = delete;
    ~CGatewayListCtrl();

    // Takes over the list view: columns, check boxes, tool tips, the text
    // of an empty list, and the rows of the set's gateways.
    void Attach(HWND list, const CGatewaySet& set);
    void Detach();

    // Appends a new gateway, then removes duplicates: of two rows whose
    // gateways talk to the same device, the later one goes.
    void Add(std::unique_ptr<CGateway> gateway);
    void RemoveSelected();
    void RemoveAll();
    // The selected row's gateway; null without one.
    CGateway* GetSelected() const;
    // Shows the texts of the gateway's row again (after it was edited).
    void Refresh(const CGateway& gateway);
    // The listed gateways in row order.
    const std::vector<CGateway*>& GetRows() const { return m_rows; }

    // The tool tip of a row: its gateway's description.
    std::optional<LRESULT> OnNotify(NMHDR& header) const;

    // Each gateway's Enabled from its check box; the set's list becomes
    // the rows, and gateways no longer listed are deleted.
    void Apply(CGatewaySet& set);

private:
    void InsertRow(int row, CGateway& gateway, bool enabled);
    void EraseRow(size_t row);
    void RemoveDuplicates();
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);

    HWND m_list = nullptr;
    std::vector<CGateway*> m_rows;
    // Gateways added here that the set does not hold yet.
    std::vector<std::unique_ptr<CGateway>> m_added;
};
