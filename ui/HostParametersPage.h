#pragma once
// Page "Parameters" of a host's property sheet: the host's values of its
// service's user settings, edited in place (a "boolean" toggles, a "list"
// offers its items, a "number" takes digits, a "cname" offers the
// published address or a name, the others take any text).

#include <functional>
#include <string>
#include <vector>

#include "ddns/Parameter.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"

class CHost;

class CHostParametersPage : public CQxPropertyPage {
public:
    static constexpr UINT kMsgEndEdit = WM_APP + 1;

    // mode: whether the host is dynamic as the sheet shows it now (the
    // General page's choice); the page lists the settings of that mode.
    // Without it, the host's mode.
    explicit CHostParametersPage(CHost& host, std::function<bool()> mode = {});

    // The settings of the mode shown, as the page holds them (tests).
    const std::vector<CParameter>& GetSettings() const { return Settings(); }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnApply() override;

private:
    HWND List() const { return Item(IDC_HOST_PARAMETERS); }
    std::vector<CParameter>& Settings() { return m_settings[m_dynamic ? 1 : 0]; }
    const std::vector<CParameter>& Settings() const { return m_settings[m_dynamic ? 1 : 0]; }
    // Fills the list with the settings of the mode shown.
    void FillList();
    void ShowRow(int row) const;
    // Opens the editor of the row's value (a boolean toggles at once).
    void BeginEdit(int row);
    // Takes the editor's value and closes it.
    void EndEdit(bool keep);
    static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

    CHost& m_host;
    std::function<bool()> m_mode;
    bool m_dynamic;
    // The settings of each mode (static, dynamic): what is typed for one
    // mode is kept while the other is shown.
    std::vector<CParameter> m_settings[2];
    HWND m_editor = nullptr;
    int m_editRow = -1;
    std::wstring m_enabled;
    std::wstring m_disabled;
    std::wstring m_address;
    std::wstring m_tip;
};
