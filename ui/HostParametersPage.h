#pragma once
// Page "Parameters" of a host's property sheet: the host's values of its
// service's user settings, edited in place (a "boolean" toggles, a "list"
// offers its items, a "number" takes digits, a "cname" offers the
// published address or a name, the others take any text).

#include <string>
#include <vector>

#include "ddns/Parameter.h"
#include "ui/QxPropertyPage.h"
#include "ui/UiResources.h"

class CHost;

class CHostParametersPage : public CQxPropertyPage {
public:
    static constexpr UINT kMsgEndEdit = WM_APP + 1;

    explicit CHostParametersPage(CHost& host);

    // The settings as the page holds them (tests).
    const std::vector<CParameter>& GetSettings() const { return m_settings; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnKillActive() override;
    void OnApply() override;

private:
    HWND List() const { return Item(IDC_HOST_PARAMETERS); }
    void ShowRow(int row) const;
    // Opens the editor of the row's value (a boolean toggles at once).
    void BeginEdit(int row);
    // Takes the editor's value and closes it.
    void EndEdit(bool keep);
    static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

    CHost& m_host;
    bool m_dynamic;
    std::vector<CParameter> m_settings;
    HWND m_editor = nullptr;
    int m_editRow = -1;
    std::wstring m_enabled;
    std::wstring m_disabled;
    std::wstring m_address;
    std::wstring m_tip;
};
