/*
 * Lists and edits a host's service settings for the mode the sheet currently shows. The
 * constructor copies the host's static and dynamic settings into m_settings, and m_dynamic selects
 * which copy the list and the editor work on; the mode is read again from the mode function on
 * init and on each activation. A row is edited through a temporary child control: BeginEdit
 * creates it over the value cell, and EndEdit commits or discards its value, hides it and has it
 * destroyed through a posted kMsgEndEdit. OnApply writes both copies back to the host.
 */
#include "ui/HostParametersPage.h"

#include <commctrl.h>

#include "ddns/Host.h"
#include "ui/DdnsRules.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

CHostParametersPage::CHostParametersPage(CHost& host, std::function<bool()> mode)
    : CQxPropertyPage(IDD_HOST_PARAMETERS),
      m_host(host),
      m_mode(std::move(mode)),
      m_dynamic(host.IsDynamic()),
      m_settings{host.GetSettings(false), host.GetSettings(true)}
{
}

bool CHostParametersPage::OnInitDialog()
{
    m_enabled = LoadResourceString(IDS_ENABLED);
    m_disabled = LoadResourceString(IDS_STATUS_DISABLED);
    m_address = LoadResourceString(IDS_CNAME_ADDRESS);
    const HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_GRIDLINES);

    const std::wstring columns = LoadResourceString(IDS_PARAMETER_COLUMNS);
    const std::size_t split = columns.find(L';');
    // Column titles come as "first;second". With no semicolon, the whole text names the first
    // column and the second is blank.
    std::wstring names[2] = {columns.substr(0, split), split == std::wstring::npos ? L"" : columns.substr(split + 1)};
    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT | LVCF_WIDTH;
        description.pszText = names[column].data();
        // The first column takes 9/20 of the width left beside the scroll bar, so a 400-pixel list
        // gives columns of 180 and 220.
        description.cx = column == 0 ? width * 9 / 20 : width - width * 9 / 20;
        ListView_InsertColumn(list, column, &description);
    }
    // Without a mode function, the mode stays the host's own, as taken in the constructor.
    if (m_mode)
        m_dynamic = m_mode();
    FillList();
    return true;
}

void CHostParametersPage::FillList()
{
    const HWND list = List();
    ListView_DeleteAllItems(list);
    const std::vector<CParameter>& settings = Settings();
    for (int row = 0; row < static_cast<int>(settings.size()); ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        // Each row is inserted blank, and ShowRow then fills both of its cells.
        item.pszText = const_cast<wchar_t*>(L"");
        ListView_InsertItem(list, &item);
        ShowRow(row);
    }
    const HWND none = Item(IDC_HOST_NO_PARAMETER);
    // With no settings a notice is shown and raised above the list. Otherwise the first row is
    // selected so the keyboard works at once.
    if (settings.empty()) {
        SetItemText(IDC_HOST_NO_PARAMETER, LoadResourceString(IDS_NO_PARAMETER));
        ShowWindow(none, SW_SHOW);
        SetWindowPos(none, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        ShowWindow(none, SW_HIDE);
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

bool CHostParametersPage::OnSetActive()
{
    // The General page may have switched the mode meanwhile.
    if (m_mode && m_mode() != m_dynamic) {
        EndEdit(true);
        m_dynamic = !m_dynamic;
        FillList();
    }
    return true;
}

void CHostParametersPage::ShowRow(int row) const
{
    const CParameter& setting = Settings()[static_cast<std::size_t>(row)];
    std::wstring label = ddns_rules::SettingLabel(setting);
    std::wstring value = ddns_rules::SettingText(setting, m_enabled, m_disabled, m_address);
    ListView_SetItemText(List(), row, 0, label.data());
    ListView_SetItemText(List(), row, 1, value.data());
}

std::optional<LRESULT> CHostParametersPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_HOST_PARAMETERS)
        return std::nullopt;
    switch (header.code) {
    case NM_DBLCLK:
    case NM_RETURN: {
        const int row = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
        if (row >= 0)
            BeginEdit(row);
        return 0;
    }
    case LVN_KEYDOWN: {
        const auto& key = reinterpret_cast<NMLVKEYDOWN&>(header);
        const int row = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
        // F2 or Space on the selected row opens its editor, as a double-click or Enter does.
        if ((key.wVKey == VK_F2 || key.wVKey == VK_SPACE) && row >= 0)
            BeginEdit(row);
        return 0;
    }
    case LVN_GETINFOTIPW: {
        auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
        // The tip is copied only for a row that exists and a buffer that was given, cut to the
        // buffer's size by lstrcpynW.
        if (tip.iItem >= 0 && tip.iItem < static_cast<int>(Settings().size()) && tip.pszText && tip.cchTextMax > 0) {
            const std::wstring text = ddns_rules::SettingTip(Settings()[static_cast<std::size_t>(tip.iItem)],
                                                             LoadResourceString(IDS_PARAMETER_TIP));
            lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
        }
        return 0;
    }
    default:
        return std::nullopt;
    }
}

void CHostParametersPage::BeginEdit(int row)
{
    // Any editor still open is committed first, so at most one exists at a time.
    EndEdit(true);
    CParameter& setting = Settings()[static_cast<std::size_t>(row)];
    const int kind = setting.GetKind();
    if (kind == param_kind::kBoolean) {
        // A boolean flips between its first two items. With items "0" and "1", the value "0"
        // becomes "1" and any other value becomes "0". With fewer than two items, nothing changes.
        if (setting.items.size() >= 2)
            setting.value = setting.value == setting.items[0] ? setting.items[1] : setting.items[0];
        ShowRow(row);
        return;
    }
    RECT cell{};
    ListView_GetSubItemRect(List(), row, 1, LVIR_BOUNDS, &cell);
    // The cell comes in list coordinates but the editor is a child of the page, so the rectangle
    // is mapped to the page.
    MapWindowPoints(List(), GetHwnd(), reinterpret_cast<POINT*>(&cell), 2);
    const bool combo = kind == param_kind::kList || kind == param_kind::kCname;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    int height = cell.bottom - cell.top;
    const wchar_t* className = L"EDIT";
    if (combo) {
        className = L"COMBOBOX";
        style = (style & ~WS_BORDER) | WS_VSCROLL |
                (kind == param_kind::kList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL);
        // A combo box's height includes its dropped-down list.
        height = 160;
    } else {
        style |= ES_AUTOHSCROLL | (kind == param_kind::kNumber ? ES_NUMBER : 0);
    }
    m_editor = CreateWindowExW(0, className, L"", style, cell.left, cell.top, cell.right - cell.left, height,
                               GetHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_HOST_PARAMETER_EDITOR)),
                               GetModuleHandleW(nullptr), nullptr);
    if (!m_editor)
        return;
    m_editRow = row;
    // The editor takes the page's font and is raised above the list it covers.
    SendMessageW(m_editor, WM_SETFONT, SendMessageW(GetHwnd(), WM_GETFONT, 0, 0), FALSE);
    SetWindowPos(m_editor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (kind == param_kind::kList) {
        for (const std::wstring& choice : setting.items)
            SendMessageW(m_editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        SendMessageW(m_editor, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(setting.value.c_str()));
    } else if (kind == param_kind::kCname) {
        // The one ready-made choice offered for a cname is the published-address text.
        SendMessageW(m_editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_address.c_str()));
        const std::wstring shown = ddns_rules::SettingText(setting, m_enabled, m_disabled, m_address);
        SetWindowTextW(m_editor, shown.c_str());
    } else {
        SetWindowTextW(m_editor, setting.value.c_str());
        SendMessageW(m_editor, EM_SETSEL, 0, -1);
        // Only the edit box is subclassed, so that Enter and Escape reach EditorProc; combo boxes
        // end when they lose the focus.
        SetWindowSubclass(m_editor, EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    SetFocus(m_editor);
}

void CHostParametersPage::EndEdit(bool keep)
{
    if (!m_editor)
        return;
    const HWND editor = m_editor;
    const int row = m_editRow;
    // The members are cleared before anything else. The focus change below sends a kill-focus back
    // through OnCommand, which then finds no editor and returns at once.
    m_editor = nullptr;
    m_editRow = -1;
    if (keep) {
        CParameter& setting = Settings()[static_cast<std::size_t>(row)];
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(editor)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(editor, text.data(), static_cast<int>(text.size()))));
        switch (setting.GetKind()) {
        case param_kind::kNumber:
            setting.value = ddns_rules::NumberValue(text);
            break;
        case param_kind::kCname:
            setting.value = ddns_rules::CnameValue(text, m_address);
            break;
        case param_kind::kList:
            // An empty text means nothing was chosen, so the old value stays.
            if (!text.empty())
                setting.value = text;
            break;
        default:
            setting.value = text;
            break;
        }
        ShowRow(row);
    }
    // The editor may be inside its own notification: it goes once that is over.
    ShowWindow(editor, SW_HIDE);
    PostMessageW(GetHwnd(), kMsgEndEdit, reinterpret_cast<WPARAM>(editor), 0);
    SetFocus(List());
}

bool CHostParametersPage::OnCommand(UINT id, UINT code, HWND control)
{
    // Only the current editor's commands are handled; a hidden editor waiting to be destroyed is
    // ignored.
    if (id != IDC_HOST_PARAMETER_EDITOR || control != m_editor)
        return false;
    if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS)
        EndEdit(true);
    else if (code == CBN_SELCHANGE && SendMessageW(control, CB_GETCURSEL, 0, 0) != CB_ERR) {
        // A choice from the list counts at once.
        const auto row = SendMessageW(control, CB_GETCURSEL, 0, 0);
        std::wstring text(
            static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0)) + 1, L'\0');
        SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        SetWindowTextW(control, text.c_str());
    }
    return true;
}

std::optional<INT_PTR> CHostParametersPage::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (message != kMsgEndEdit)
        return std::nullopt;
    // Destroys the editor handed over by EndEdit, after the editor's own notification has
    // returned.
    DestroyWindow(reinterpret_cast<HWND>(wParam));
    return TRUE;
}

LRESULT CALLBACK CHostParametersPage::EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                                 DWORD_PTR self)
{
    auto* page = reinterpret_cast<CHostParametersPage*>(self);
    switch (message) {
    case WM_GETDLGCODE:
        // Asking for all keys keeps the dialog from treating Enter and Escape as its default and
        // cancel buttons.
        return DLGC_WANTALLKEYS | DefSubclassProc(window, message, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // Enter keeps the typed value; Escape drops it.
            page->EndEdit(wParam == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        // The matching characters are swallowed so the edit box does not beep.
        if (wParam == L'\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_NCDESTROY:
        // The subclass is removed as the window is destroyed.
        RemoveWindowSubclass(window, EditorProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

bool CHostParametersPage::OnKillActive()
{
    EndEdit(true);
    return true;
}

void CHostParametersPage::OnApply()
{
    EndEdit(true);
    // The settings of both modes are written back, so changes made to the mode not shown now are
    // kept too.
    m_host.GetSettings(false) = m_settings[0];
    m_host.GetSettings(true) = m_settings[1];
}
