/*
 * Thin wrappers over Win32 dialog-control calls that the setup pages share: check-box state,
 * enabling, numbers in spin and edit controls, drop-down lists filled from one string-table text,
 * and two loops that copy a table of check boxes to and from a CQxOptions through member pointers.
 * Each function takes the page's window and a control id and works on the control found under that
 * page.
 */
#include "ui/SetupControls.h"

#include <commctrl.h>

#include "util/Resources.h"

bool IsChecked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void SetChecked(HWND page, int id, bool checked)
{
    CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableControl(HWND page, int id, bool enable)
{
    EnableWindow(GetDlgItem(page, id), enable);
}

void SetSpinNumber(HWND page, int spinId, int max, std::uint32_t value)
{
    const HWND spin = GetDlgItem(page, spinId);
    // The low bound 0 goes in wParam and the high bound max in lParam, and the range is set before
    // the position.
    SendMessageW(spin, UDM_SETRANGE32, 0, max);
    SendMessageW(spin, UDM_SETPOS32, 0, static_cast<LPARAM>(value));
    if (const HWND buddy = reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0))) {
        // The buddy edit takes as many characters as max has digits, so max 999 allows 3.
        SendMessageW(buddy, EM_LIMITTEXT, std::to_wstring(max).size(), 0);
        // The buddy's text is also written directly, as an unsigned number.
        SetDlgItemInt(page, GetDlgCtrlID(buddy), value, FALSE);
    }
}

std::uint32_t ReadNumber(HWND page, int editId)
{
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(page, editId, &ok, FALSE);
    // A blank or non-numeric edit reads as 0.
    return ok ? value : 0;
}

void FillChoices(HWND page, int comboId, UINT textId, int selected)
{
    const HWND combo = GetDlgItem(page, comboId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const std::wstring text = LoadResourceString(textId);
    size_t start = 0;
    // The test is <= rather than < so that a trailing ';' yields a last empty entry, and an empty
    // text yields one empty entry: "A;B" gives "A" and "B", while "A;" gives "A" and "". Each pass
    // moves start one past the separator, so the loop ends once start passes the end.
    while (start <= text.size()) {
        size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring part = text.substr(start, end - start);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(part.c_str()));
        start = end + 1;
    }
    SendMessageW(combo, CB_SETCURSEL, selected, 0);
}

int GetChoice(HWND page, int comboId)
{
    const LRESULT choice = SendDlgItemMessageW(page, comboId, CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR) reads as the first entry.
    return choice == CB_ERR ? 0 : static_cast<int>(choice);
}

void ShowSwitches(HWND page, std::span<const OptionSwitch> switches, const CQxOptions& options)
{
    // The table's member pointer picks the field, and any non-zero value shows as checked.
    for (const OptionSwitch& entry : switches)
        SetChecked(page, entry.id, options.*entry.option != 0);
}

void TakeSwitches(HWND page, std::span<const OptionSwitch> switches, CQxOptions& options)
{
    // Every box in the table is read, disabled or not, and stored as 1 or 0.
    for (const OptionSwitch& entry : switches)
        options.*entry.option = IsChecked(page, entry.id) ? 1 : 0;
}
