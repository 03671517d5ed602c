/*
 * Fills a dropdown from a copy of the domains and keeps each row's index into that copy as item
 * data, so any row maps back to its CDomain. A domain with an empty name stands for one the user
 * types: its row shows ownText and comes first. When that row is selected, an edit control laid
 * over the list's text area takes the typing. Attach must run before the other methods.
 */
#include "ui/DomainComboBox.h"

#include <algorithm>

#include "util/NoCase.h"

void CDomainComboBox::Attach(HWND dialog, int comboId, int editId, const std::vector<CDomain>& domains,
                             const std::wstring& ownText)
{
    m_dialog = dialog;
    m_comboId = comboId;
    m_combo = GetDlgItem(dialog, comboId);
    m_domains = domains;
    // Reset so a repeated Attach does not add rows twice; the edit is created only on the first
    // Attach that has an own entry.
    SendMessageW(m_combo, CB_RESETCONTENT, 0, 0);

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < m_domains.size(); ++i) {
        if (!m_domains[i].name.empty())
            order.push_back(i);
    }
    // Sorted by folded case and stable, so names equal but for case keep their order in domains.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return FoldCase(m_domains[a].name) < FoldCase(m_domains[b].name);
    });
    // Only the first empty-named domain becomes the own row; any later empty ones stay out of the
    // list.
    const auto own = std::find_if(m_domains.begin(), m_domains.end(), [](const CDomain& d) { return d.name.empty(); });
    m_hasOwn = own != m_domains.end();
    if (m_hasOwn)
        order.insert(order.begin(), static_cast<std::size_t>(own - m_domains.begin()));
    for (const std::size_t index : order) {
        const std::wstring& text = m_domains[index].name.empty() ? ownText : m_domains[index].name;
        // The row CB_ADDSTRING answers is used rather than a counter, so the item data stays with
        // its text wherever the control places it.
        const auto row = SendMessageW(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(m_combo, CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(index));
    }

    if (!m_edit.GetHwnd() && m_hasOwn) {
        const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                          dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(editId)),
                                          GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
        m_edit.Attach(edit);
        // The edit's down-key handler steps the list to its next row.
        m_edit.SetOnDownKey([this] { SelectNext(); });
        PlaceEdit();
    }
}

void CDomainComboBox::PlaceEdit()
{
    // The text area of the list: inside its frame, left of its button.
    RECT text{};
    GetWindowRect(m_combo, &text);
    MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&text), 2);
    const int frame = GetSystemMetrics(SM_CXEDGE) + 1;
    InflateRect(&text, -frame, -frame);
    text.right -= GetSystemMetrics(SM_CXVSCROLL);
    // Above the list in the drawing order, and just before it when tabbing.
    const HWND before = GetWindow(m_combo, GW_HWNDPREV);
    SetWindowPos(m_edit.GetHwnd(), before ? before : HWND_TOP, text.left, text.top, text.right - text.left,
                 text.bottom - text.top, SWP_NOACTIVATE);
}

void CDomainComboBox::SelectDomain(const std::wstring& text)
{
    const int count = static_cast<int>(SendMessageW(m_combo, CB_GETCOUNT, 0, 0));
    int found = -1;
    for (int row = 0; row < count && found < 0; ++row) {
        const auto length = SendMessageW(m_combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
        std::wstring entry(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(m_combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        // Prefix match ignoring case: "exa" selects the first row that starts with it, and an
        // empty text matches the first row.
        if (entry.size() >= text.size() && EqualsNoCase(std::wstring_view(entry).substr(0, text.size()), text))
            found = row;
    }
    // With no match, the text goes into the edit when there is one, and the first row is selected;
    // that is the own row when one exists, and with no rows -1 clears the selection.
    if (found < 0) {
        if (m_edit.GetHwnd())
            SetWindowTextW(m_edit.GetHwnd(), text.c_str());
        found = count > 0 ? 0 : -1;
    }
    SendMessageW(m_combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    OnSelectionChanged();
}

const CDomain* CDomainComboBox::GetSelected() const
{
    const auto row = SendMessageW(m_combo, CB_GETCURSEL, 0, 0);
    if (row == CB_ERR)
        return nullptr;
    const auto index = static_cast<std::size_t>(SendMessageW(m_combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    // An index past the copy gives null instead of reading outside it.
    return index < m_domains.size() ? &m_domains[index] : nullptr;
}

bool CDomainComboBox::IsOwnSelected() const
{
    const CDomain* selected = GetSelected();
    return selected && selected->name.empty();
}

std::wstring CDomainComboBox::GetTypedText() const
{
    if (!m_edit.GetHwnd())
        return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_edit.GetHwnd())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(m_edit.GetHwnd(), text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring CDomainComboBox::GetText() const
{
    // The own row answers the typed text, which may be empty; any other row answers its name, and
    // no selection gives empty text.
    if (IsOwnSelected())
        return GetTypedText();
    const CDomain* selected = GetSelected();
    return selected ? selected->name : std::wstring();
}

void CDomainComboBox::OnSelectionChanged()
{
    if (!m_edit.GetHwnd())
        return;
    ShowWindow(m_edit.GetHwnd(), IsOwnSelected() ? SW_SHOWNA : SW_HIDE);
}

void CDomainComboBox::SelectNext()
{
    const auto row = SendMessageW(m_combo, CB_GETCURSEL, 0, 0);
    const auto count = SendMessageW(m_combo, CB_GETCOUNT, 0, 0);
    // Nothing changes at the last row or with no rows; with no selection, CB_ERR (-1) makes the
    // first row the next one.
    if (row + 1 >= count)
        return;
    SendMessageW(m_combo, CB_SETCURSEL, static_cast<WPARAM>(row + 1), 0);
    OnSelectionChanged();
    SetFocus(m_combo);
    // The page follows the new selection as if the user had chosen it.
    SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(m_comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_combo));
}
