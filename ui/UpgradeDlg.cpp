/*
 * Lists the offered packages in a list view with checkboxes, one row per offer showing its
 * description and version text, and puts the comments of the selected row in a text box below. The
 * dialog holds the caller's offers by reference. On OK, each row's check state is written straight
 * into the matching offer's selected flag, together with the two options. Selection changes in the
 * list reach ShowComments through OnNotify. When the process is not elevated, the OK button
 * carries the shield.
 */
#include "ui/UpgradeDlg.h"

#include <commctrl.h>

#include "ui/UiResources.h"
#include "util/Resources.h"

// The offers must outlive the dialog because they are held by reference; the two options are
// copies until OK writes them back.
CUpgradeDlg::CUpgradeDlg(std::vector<CUpgradeInfo>& offers, bool autoUpgrade, bool checkUpgrade)
    : CQxDialog(IDD_UPGRADE), m_offers(offers), m_autoUpgrade(autoUpgrade), m_checkUpgrade(checkUpgrade)
{
}

bool CUpgradeDlg::OnInitDialog()
{
    const HWND list = Item(IDC_UPGRADE_LIST);
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                                        LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // "Description;Version": the description takes what the version leaves.
    const std::wstring titles = LoadResourceString(IDS_UPGRADE_COLUMNS);
    // Without a ';' the whole string becomes the first title and the second is empty; "A;B" gives
    // split 1, first "A" and second "B".
    const size_t split = titles.find(L';');
    std::wstring first = titles.substr(0, split);
    std::wstring second = split == std::wstring::npos ? L"" : titles.substr(split + 1);
    RECT area{};
    GetClientRect(list, &area);
    // The version column scales with the dialog base unit: a base width of 8 pixels gives 90
    // pixels, and 16 gives 180.
    const int versionWidth = 90 * LOWORD(GetDialogBaseUnits()) / 8;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = first.data();
    // The description column gets the rest of the client width, less room for a vertical scroll
    // bar; a 400-pixel list with base 8 and a 17-pixel scroll bar gives 400 - 90 - 17 = 293.
    column.cx = area.right - versionWidth - GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    column.pszText = second.data();
    column.cx = versionWidth;
    ListView_InsertColumn(list, 1, &column);

    for (size_t i = 0; i < m_offers.size(); ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        // Rows are inserted in offer order, so row i matches m_offers[i]; ShowComments and
        // OnCommand both index the offers by row.
        item.iItem = static_cast<int>(i);
        item.pszText = m_offers[i].description.data();
        const int row = ListView_InsertItem(list, &item);
        ListView_SetItemText(list, row, 1, m_offers[i].versionText.data());
        ListView_SetCheckState(list, row, m_offers[i].selected);
    }
    // Selecting row 0 makes the first offer's comments appear; with no offers nothing gets
    // selected and ShowComments shows empty text.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ShowComments();
    CheckDlgButton(GetHwnd(), IDC_UPGRADE_AUTO, m_autoUpgrade ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GetHwnd(), IDC_UPGRADE_CHECK, m_checkUpgrade ? BST_CHECKED : BST_UNCHECKED);

    // Installing asks for elevation when the program does not have it.
    HANDLE token = nullptr;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    bool elevated = false;
    // elevated stays false when the token cannot be opened or queried, so the shield appears
    // whenever elevation cannot be confirmed.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                   elevation.TokenIsElevated;
        CloseHandle(token);
    }
    if (!elevated)
        SendMessageW(Item(IDOK), BCM_SETSHIELD, 0, TRUE);
    return true;
}

void CUpgradeDlg::ShowComments()
{
    // The result is -1 when no row is selected; that case, and any row beyond the offers, shows
    // empty comments.
    const int row = ListView_GetNextItem(Item(IDC_UPGRADE_LIST), -1, LVNI_SELECTED);
    SetItemText(IDC_UPGRADE_COMMENTS,
                row >= 0 && static_cast<size_t>(row) < m_offers.size() ? m_offers[row].comments : std::wstring());
}

std::optional<LRESULT> CUpgradeDlg::OnNotify(NMHDR& header)
{
    if (header.idFrom == IDC_UPGRADE_LIST && header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only state changes (selection, focus and check) refresh the comments. Ticking a checkbox
        // also arrives here and just shows the same comments again.
        if (change.uChanged & LVIF_STATE)
            ShowComments();
        return 0;
    }
    return CQxDialog::OnNotify(header);
}

bool CUpgradeDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDOK) {
        const HWND list = Item(IDC_UPGRADE_LIST);
        // Check states are read by index, which relies on the rows keeping their insertion order.
        for (size_t i = 0; i < m_offers.size(); ++i)
            m_offers[i].selected = ListView_GetCheckState(list, static_cast<int>(i)) != FALSE;
        m_autoUpgrade = IsDlgButtonChecked(GetHwnd(), IDC_UPGRADE_AUTO) == BST_CHECKED;
        m_checkUpgrade = IsDlgButtonChecked(GetHwnd(), IDC_UPGRADE_CHECK) == BST_CHECKED;
        // Only OK writes back; Cancel goes to the base class and leaves the offers and the options
        // as they were.
        End(IDOK);
        return true;
    }
    return CQxDialog::OnCommand(id, code, control);
}
