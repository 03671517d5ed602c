/*
 * Edits a dial-up connection's daily schedule, a list of packed 32-bit entries that each hold a
 * time of day and whether to connect or disconnect. The page works on its own copy, m_entries,
 * which it normalizes at init and changes only through dialup_rules and erase. The list view is
 * rebuilt from that copy after every change. OnApply copies the working list and the active flag
 * back to the references the sheet supplied.
 */
#include "ui/DialupSchedulePage.h"

#include <commctrl.h>

#include <algorithm>

#include "detection/DialupRules.h"
#include "ui/SetupControls.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// Indexes in the kind combo box, matching the order the two strings are added in OnInitDialog.
constexpr int kConnectChoice = 0;
constexpr int kDisconnectChoice = 1;

SYSTEMTIME TimeOf(const dialup_rules::ScheduleEntry& entry)
{
    // Today's date is read from the clock so the picker gets a complete date; only the hour and
    // minute come from the entry.
    SYSTEMTIME time{};
    GetLocalTime(&time);
    time.wHour = static_cast<WORD>(entry.hour);
    time.wMinute = static_cast<WORD>(entry.minute);
    time.wSecond = 0;
    time.wMilliseconds = 0;
    return time;
}

// The time of day as the user's locale writes it, without seconds.
std::wstring FormatTime(const dialup_rules::ScheduleEntry& entry)
{
    const SYSTEMTIME time = TimeOf(entry);
    wchar_t text[64] = {};
    // If locale formatting fails, the time falls back to "HH:MM", e.g. hour 7 minute 5 gives
    // "07:05".
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 64) > 0)
        return text;
    wchar_t fallback[8];
    swprintf(fallback, 8, L"%02d:%02d", entry.hour, entry.minute);
    return fallback;
}

// The locale's short time format for the picker (hours and minutes only).
std::wstring ShortTimeFormat()
{
    wchar_t format[80] = {};
    // An empty locale format also falls back to "HH:mm", a 24-hour pattern of hours and minutes.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTTIME, format, 80) > 0 && format[0])
        return format;
    return L"HH:mm";
}

}  // namespace

CDialupSchedulePage::CDialupSchedulePage(CDialupConnectoid::Settings& settings, std::vector<std::uint32_t>& schedule)
    : CQxPropertyPage(IDD_DIALUP_SCHEDULE), m_settings(settings), m_schedule(schedule), m_entries(schedule)
{
}

bool CDialupSchedulePage::OnInitDialog()
{
    const HWND page = GetHwnd();
    dialup_rules::Normalize(m_entries);
    SetChecked(page, IDC_SCHEDULE_ACTIVE, m_settings.autoConnect);

    const HWND kinds = Item(IDC_SCHEDULE_KIND);
    for (UINT id : {IDS_SCHEDULE_CONNECT_AT, IDS_SCHEDULE_DISCONNECT_AT}) {
        const std::wstring text = LoadResourceString(id);
        SendMessageW(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(kinds, CB_SETCURSEL, kConnectChoice, 0);

    const HWND picker = Item(IDC_SCHEDULE_TIME);
    const std::wstring format = ShortTimeFormat();
    SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
    SYSTEMTIME start = TimeOf({});
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));

    const HWND list = Item(IDC_SCHEDULE_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT area{};
    GetClientRect(list, &area);
    // Each of the two columns takes half the width left after a vertical scroll bar.
    const int width = (area.right - area.left - GetSystemMetrics(SM_CXVSCROLL)) / 2;
    int column = 0;
    for (UINT id : {IDS_SCHEDULE_CONNECT_AT, IDS_SCHEDULE_DISCONNECT_AT}) {
        std::wstring text = LoadResourceString(id);
        LVCOLUMNW head{};
        head.mask = LVCF_TEXT | LVCF_WIDTH;
        head.pszText = text.data();
        head.cx = width;
        ListView_InsertColumn(list, column++, &head);
    }
    FillList(-1);
    return true;
}

void CDialupSchedulePage::FillList(int selected)
{
    const HWND list = Item(IDC_SCHEDULE_LIST);
    ListView_DeleteAllItems(list);
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        const auto entry = dialup_rules::Decode(m_entries[row]);
        if (!entry)
            continue;
        std::wstring time = FormatTime(*entry);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        std::wstring empty;
        // A connect entry fills the first column and leaves the second blank. A disconnect entry
        // is inserted with a blank first column, and its time goes into column 1 after insertion,
        // because sub-item text can only be set on an existing row.
        item.pszText = entry->connect ? time.data() : empty.data();
        const int at = ListView_InsertItem(list, &item);
        if (!entry->connect)
            ListView_SetItemText(list, at, 1, time.data());
    }
    // The value -1 selects nothing. Setting the state sends LVN_ITEMCHANGED, which loads the new
    // row into the kind and time controls through OnControlNotify.
    if (selected >= 0) {
        ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, selected, FALSE);
    }
    UpdateControls();
}

void CDialupSchedulePage::UpdateControls()
{
    const HWND page = GetHwnd();
    const bool active = IsChecked(page, IDC_SCHEDULE_ACTIVE);
    for (int id : {IDC_SCHEDULE_KIND, IDC_SCHEDULE_TIME, IDC_SCHEDULE_ADD, IDC_SCHEDULE_LIST})
        EnableControl(page, id, active);
    EnableControl(page, IDC_SCHEDULE_REMOVE, active && ListView_GetSelectedCount(Item(IDC_SCHEDULE_LIST)) > 0);
}

void CDialupSchedulePage::AddEntry()
{
    SYSTEMTIME time{};
    // A picker without a valid time adds nothing.
    if (SendMessageW(Item(IDC_SCHEDULE_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return;
    dialup_rules::ScheduleEntry entry;
    entry.hour = time.wHour;
    entry.minute = time.wMinute;
    entry.connect = GetChoice(GetHwnd(), IDC_SCHEDULE_KIND) == kConnectChoice;
    const std::uint32_t value = dialup_rules::Encode(entry);
    dialup_rules::AddEntry(m_entries, value);
    // The new value's position is looked up after AddEntry rather than assumed, and that row is
    // selected once the list is rebuilt.
    const auto at = std::find(m_entries.begin(), m_entries.end(), value);
    FillList(static_cast<int>(at - m_entries.begin()));
}

void CDialupSchedulePage::RemoveEntries()
{
    const HWND list = Item(IDC_SCHEDULE_LIST);
    // Rows are walked from the last one down, so erasing a row does not shift the indexes of rows
    // still to be checked.
    for (int row = static_cast<int>(m_entries.size()) - 1; row >= 0; --row) {
        if (ListView_GetItemState(list, row, LVIS_SELECTED) & LVIS_SELECTED)
            m_entries.erase(m_entries.begin() + row);
    }
    FillList(-1);
}

void CDialupSchedulePage::ShowSelected()
{
    const int row = ListView_GetNextItem(Item(IDC_SCHEDULE_LIST), -1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return;
    const auto entry = dialup_rules::Decode(m_entries[static_cast<std::size_t>(row)]);
    if (!entry)
        return;
    SendMessageW(Item(IDC_SCHEDULE_KIND), CB_SETCURSEL, entry->connect ? kConnectChoice : kDisconnectChoice, 0);
    SYSTEMTIME time = TimeOf(*entry);
    SendMessageW(Item(IDC_SCHEDULE_TIME), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

std::optional<LRESULT> CDialupSchedulePage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_SCHEDULE_LIST || header.code != LVN_ITEMCHANGED)
        return std::nullopt;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // Only a row that has just become selected loads its entry into the editors; deselection and
    // other changes only refresh the buttons.
    if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
        ShowSelected();
    UpdateControls();
    return 0;
}

bool CDialupSchedulePage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_SCHEDULE_ACTIVE:
        UpdateControls();
        return true;
    case IDC_SCHEDULE_ADD:
        AddEntry();
        return true;
    case IDC_SCHEDULE_REMOVE:
        RemoveEntries();
        return true;
    default:
        return false;
    }
}

void CDialupSchedulePage::OnApply()
{
    m_settings.autoConnect = IsChecked(GetHwnd(), IDC_SCHEDULE_ACTIVE);
    // m_schedule refers to the sheet's copy, so the connection itself changes only when the sheet
    // accepts.
    m_schedule = m_entries;
}
