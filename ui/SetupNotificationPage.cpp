/*
 * Property page for the error-report recipients and the indicator switch. Recipients sit in a
 * one-column list view whose rows are edited in place. Adding a row, picking from the MAPI address
 * book and ending an edit all check that no other row has the same address, ignoring case. A row
 * that ends up blank or doubled is removed through a message the page posts to itself. OnApply
 * passes the rows through setup_rules::TakeReportSetting, which trims them and drops blank ones,
 * and sending is turned off when none remain.
 */
#include "ui/SetupNotificationPage.h"

#include "app/SetupSettings.h"
#include "ui/MapiMailEx.h"
#include "ui/SetupControls.h"
#include "ui/SetupRules.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/NoCase.h"

namespace {

// Row text is read into a buffer of this many characters plus the terminator, so longer text comes
// back cut off.
constexpr int kMaxAddress = 256;
// Posted to itself: a row whose edit left it blank or doubled goes.
constexpr UINT kMsgDropRow = WM_APP + 1;

std::wstring RowText(HWND list, int row)
{
    wchar_t text[kMaxAddress + 1] = L"";
    ListView_GetItemText(list, row, 0, text, static_cast<int>(std::size(text)));
    return text;
}

}  // namespace

CSetupNotificationPage::CSetupNotificationPage(SetupSettings& settings)
    : CSetupPage(IDD_SETUP_NOTIFICATIONS), m_settings(settings)
{
}

bool CSetupNotificationPage::OnInitDialog()
{
    const HWND page = GetHwnd();
    const HWND list = Item(IDC_NOTIFY_LIST);
    RECT client{};
    GetClientRect(list, &client);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // A single column is made as wide as the list's client area.
    column.cx = client.right - client.left;
    ListView_InsertColumn(list, 0, &column);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    // AddRecipient skips any stored address that another row already has.
    for (const std::wstring& address : m_settings.reportAddresses)
        AddRecipient(address);
    SetChecked(page, IDC_NOTIFY_SEND, m_settings.options.sendReport != 0);
    SetChecked(page, IDC_NOTIFY_BLINK, m_settings.options.blinkIndicator != 0);
    UpdateControls();
    return true;
}

void CSetupNotificationPage::UpdateControls()
{
    const HWND page = GetHwnd();
    const bool send = IsChecked(page, IDC_NOTIFY_SEND);
    for (int id : {IDC_NOTIFY_LIST, IDC_NOTIFY_PICK, IDC_NOTIFY_ADD})
        EnableControl(page, id, send);
    // Remove is enabled only while sending is on and at least one row is selected.
    EnableControl(page, IDC_NOTIFY_REMOVE, send && ListView_GetSelectedCount(Item(IDC_NOTIFY_LIST)) > 0);
}

int CSetupNotificationPage::AddRecipient(const std::wstring& address)
{
    const HWND list = Item(IDC_NOTIFY_LIST);
    const int count = ListView_GetItemCount(list);
    // An empty address is never treated as a duplicate, so Add can insert a new blank row even
    // while another blank row exists.
    for (int row = 0; row < count; ++row)
        if (!address.empty() && EqualsNoCase(RowText(list, row), address))
            return -1;
    // The text is copied because pszText needs a writable buffer.
    std::wstring text = address;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // The row is appended at the end; ListView_InsertItem returns the new index, or -1 if it
    // fails.
    item.iItem = count;
    item.pszText = text.data();
    return ListView_InsertItem(list, &item);
}

void CSetupNotificationPage::RemoveSelected()
{
    const HWND list = Item(IDC_NOTIFY_LIST);
    // The loop runs backward so that deleting a row does not shift the rows still to be checked.
    for (int row = ListView_GetItemCount(list) - 1; row >= 0; --row)
        if (ListView_GetItemState(list, row, LVIS_SELECTED))
            ListView_DeleteItem(list, row);
    UpdateControls();
}

bool CSetupNotificationPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_NOTIFY_SEND:
        UpdateControls();
        return true;
    case IDC_NOTIFY_ADD: {
        const HWND list = Item(IDC_NOTIFY_LIST);
        // The blank row opens straight into editing; if the edit ends blank, EndEdit drops the
        // row.
        const int row = AddRecipient(L"");
        if (row >= 0) {
            SetFocus(list);
            ListView_EnsureVisible(list, row, FALSE);
            ListView_EditLabel(list, row);
        }
        return true;
    }
    case IDC_NOTIFY_REMOVE:
        RemoveSelected();
        return true;
    case IDC_NOTIFY_PICK:
        PickRecipients();
        return true;
    default:
        return false;
    }
}

void CSetupNotificationPage::PickRecipients()
{
    CMapiMailEx mail;
    // If the mail system cannot be loaded or has no address-book entry point, the page returns
    // without any message.
    if (!mail.Load() || !mail.GetEntryPoints().address)
        return;   // no mail system: nothing to pick from
    const HWND owner = GetSheetHwnd();
    if (!mail.Logon(owner)) {
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, L"%s", mail.GetErrorText().c_str());
        return;
    }
    std::vector<CSMTPAddress> chosen;
    if (mail.PickAddresses(owner, {}, chosen)) {
        for (const CSMTPAddress& recipient : chosen)
            AddRecipient(recipient.ToText());
    } else if (mail.GetLastResult() != MAPI_USER_ABORT) {
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, L"%s", mail.GetErrorText().c_str());
    }
    // Logoff runs after success and after failure alike.
    mail.Logoff();
    UpdateControls();
}

void CSetupNotificationPage::EndEdit(int row, const wchar_t* text)
{
    const HWND list = Item(IDC_NOTIFY_LIST);
    // Cancelled: the row keeps its text.
    std::wstring address = RowText(list, row);
    // The typed text is trimmed by the same rule OnApply uses, so "  a@b  " becomes "a@b" and
    // blank text becomes an empty address.
    if (text) {
        const std::vector<std::wstring> taken = setup_rules::TakeReportSetting(true, {text}).addresses;
        address = taken.empty() ? std::wstring() : taken.front();
    }
    // A cancelled edit of a new blank row also arrives here empty, so that row goes too.
    bool keep = !address.empty();
    // The row itself is skipped, and the loop stops at the first other row with the same address.
    for (int other = 0; keep && other < ListView_GetItemCount(list); ++other)
        keep = other == row || !EqualsNoCase(RowText(list, other), address);
    if (keep) {
        ListView_SetItemText(list, row, 0, address.data());
    } else {
        // The list is still inside its own edit: the row goes after it.
        PostMessageW(GetHwnd(), kMsgDropRow, static_cast<WPARAM>(row), 0);
    }
}

std::optional<INT_PTR> CSetupNotificationPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kMsgDropRow)
        return CSetupPage::OnMessage(message, wParam, lParam);
    // wParam carries the row index that EndEdit posted.
    ListView_DeleteItem(Item(IDC_NOTIFY_LIST), static_cast<int>(wParam));
    UpdateControls();
    return TRUE;
}

std::optional<LRESULT> CSetupNotificationPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_NOTIFY_LIST)
        return std::nullopt;
    switch (header.code) {
    case LVN_ITEMCHANGED:
        UpdateControls();
        return 0;
    case LVN_ENDLABELEDITW: {
        auto& edit = reinterpret_cast<NMLVDISPINFOW&>(header);
        EndEdit(edit.item.iItem, edit.item.pszText);
        return FALSE;   // the row was rewritten here
    }
    case LVN_KEYDOWN:
        // The Delete key removes every selected row.
        if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_DELETE)
            RemoveSelected();
        return 0;
    default:
        return std::nullopt;
    }
}

std::vector<std::wstring> CSetupNotificationPage::ReadRows() const
{
    const HWND list = Item(IDC_NOTIFY_LIST);
    std::vector<std::wstring> rows;
    // Rows are read as shown, untrimmed; trimming is left to TakeReportSetting.
    for (int row = 0; row < ListView_GetItemCount(list); ++row)
        rows.push_back(RowText(list, row));
    return rows;
}

void CSetupNotificationPage::OnApply()
{
    const setup_rules::ReportSetting report = setup_rules::TakeReportSetting(IsChecked(GetHwnd(), IDC_NOTIFY_SEND),
                                                                             ReadRows());
    // Sending is stored as off when no address survives trimming, even if the box is checked.
    m_settings.options.sendReport = report.send ? 1 : 0;
    m_settings.reportAddresses = report.addresses;
    m_settings.options.blinkIndicator = IsChecked(GetHwnd(), IDC_NOTIFY_BLINK) ? 1 : 0;
}
