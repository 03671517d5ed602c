#pragma once
// The status window: the program's state (online or offline, updating,
// pending count, identity, addresses) and the status list. A modeless
// dialog created hidden with the engine's start; closing or minimising it
// only hides it.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/StatusView.h"
#include "ui/DataListCtrl.h"
#include "ui/QxDialog.h"
#include "util/UniqueHandle.h"

class CLocalization;
class CQuorvex;

class CStatusDlg : public CStatusView, public CQxDialog {
public:
    // The localisation names the help file; without one the help file of
    // the program folder opens.
    CStatusDlg(CQuorvex& engine, const CLocalization* localization);
    ~CStatusDlg() override;

    // ---- CStatusView ----
    bool Create() override;
    void Destroy() override;
    void Show(bool show) override;
    void RefreshStatus(unsigned statusTextId, bool refreshRows) override;
    void RefreshIdentity() override;
    void RefreshRows() override;
    void RefreshRow(CData* item) override;
    void ClearItems() override;
    std::size_t GetItemCount() const override;
    std::vector<CData*> GetRowItems(const CQuorvex& engine) const override;
    std::vector<CData*> GetSelectedItems() const override;
    void SetBusy(bool busy) override;
    void SetPendingCount(int count) override;
    void SetAddresses(const std::vector<std::wstring>& addresses) override;
    HWND GetWindow() const override { return GetHwnd(); }
    void ShowStatisticsView() override;
    void ShowStatusView();
    bool ExportStatistics(const std::wstring& path) override;
    void ResetAllStatistics() override;
    CData* FindFirstFailed() override;

    CDataListCtrl& GetList() { return m_list; }
    // The message loop hands every message here first: the accelerators
    // and the dialog's keyboard handling. True when it was used.
    bool PreTranslateMessage(MSG& message);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed() override;

private:
    void AddSystemMenuEntry();
    void MakeTitlesBold();
    void InitTabs();
    void InitAddressTip();
    bool InitToolbar();
    void RestorePosition();
    void SavePosition() const;
    int GetFontHeight() const;
    void Hide();
    void SetView(CDataListCtrl::View view);
    void OnSelectionChanged();
    void ShowAddress();
    void ShowCount();
    void UpdatePin();
    void EnableButton(UINT id, bool enable);
    void OnDropFiles(HDROP drop);
    void CopySummary();

    CQuorvex& m_engine;
    const CLocalization* m_localization;
    CDataListCtrl m_list;
    UniqueGdiObject m_boldFont;
    UniqueImageList m_tabImages;
    UniqueImageList m_toolbarImages[3];
    HWND m_toolbar = nullptr;
    HWND m_addressTip = nullptr;
    HACCEL m_accelerators = nullptr;
    std::wstring m_currentAddress;
};
