/*
 * Drives the connections page. FillList rebuilds the list from the candidates not removed, as bold
 * title rows per kind with the candidates indented below, each candidate row carrying its
 * candidate in lParam. Ticking a row sets the candidate's selected flag at once; the Configure and
 * Remove buttons act on the selected row and are enabled from its candidate. m_filling mutes
 * change notifications while the list is rebuilt. On OK, OnValidate checks the ticks of all
 * candidates against the connection rules and OnApply commits the selection.
 */
#include "ui/SetupConnectionPage.h"

#include <algorithm>

#include "detection/Connections.h"
#include "detection/Connectoid.h"
#include "ui/ConnectionRules.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"

namespace {

// Posted to the page: open the settings of the row just ticked, once the
// list has finished changing it.
constexpr UINT kMsgConfigureTicked = WM_APP + 1;

// The state image index sits in bits 12 to 15; with check boxes 1 is unticked and 2 ticked, so a
// state of 0x2000 gives 2. Title rows, with index 0, read as unticked.
bool IsTicked(HWND list, int row)
{
    return (ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

}  // namespace

CSetupConnectionPage::CSetupConnectionPage(CConnections& connections)
    : CQxPropertyPage(IDD_SETUP_CONNECTIONS), m_connections(connections)
{
}

bool CSetupConnectionPage::OnInitDialog()
{
    const HWND list = Item(IDC_CONNECTION_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    ListView_SetImageList(list, m_images.Get(), LVSIL_SMALL);
    RECT area{};
    GetClientRect(list, &area);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The column leaves room for a vertical scroll bar, so it still fits when the list scrolls.
    column.cx = area.right - GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    LOGFONTW font{};
    // Bold copy of the list's own font for title rows; if it cannot be read, m_titleFont stays
    // empty and titles use the normal font.
    if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font)) {
        font.lfWeight = FW_BOLD;
        m_titleFont.reset(CreateFontIndirectW(&font));
    }
    FillList();
    UpdateButtons();
    return true;
}

void CSetupConnectionPage::FillList()
{
    const HWND list = Item(IDC_CONNECTION_LIST);
    m_filling = true;
    ListView_DeleteAllItems(list);

    // One title row per kind, its connections below it, indented, in
    // candidate order. Title rows have no check box and no connection.
    std::vector<CConnectoid*> candidates;
    for (CConnectoid* candidate : m_connections.GetCandidates()) {
        if (std::find(m_removed.begin(), m_removed.end(), candidate) == m_removed.end())
            candidates.push_back(candidate);
    }
    // Stable, so candidates of one family keep their candidate order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const CConnectoid* a, const CConnectoid* b) {
        return a->GetFamily() < b->GetFamily();
    });
    int row = 0;
    unsigned groupId = 0;
    for (CConnectoid* candidate : candidates) {
        // A title is inserted whenever the type name id differs from the previous candidate's,
        // starting from 0: ids 5, 5, 7 give a title, two rows, a title, one row.
        if (candidate->GetTypeNameId() != groupId) {
            groupId = candidate->GetTypeNameId();
            std::wstring title = LoadResourceString(groupId);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
            item.iItem = row++;
            item.pszText = title.data();
            // lParam stays zero, which is how CandidateAt, OnTicked and the drawing code recognise
            // a title row.
            item.iImage = I_IMAGENONE;
            const int inserted = ListView_InsertItem(list, &item);
            // The list gives every new row an empty check box: taken away.
            ListView_SetItemState(list, inserted, INDEXTOSTATEIMAGEMASK(0), LVIS_STATEIMAGEMASK);
        }
        std::wstring name = candidate->GetName();
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | LVIF_INDENT;
        item.iItem = row++;
        item.pszText = name.data();
        item.lParam = reinterpret_cast<LPARAM>(candidate);
        // The image depends on the candidate's image index and on whether it is present.
        item.iImage = m_images.IndexOf(candidate->GetImageIndex(), candidate->IsPresent());
        item.iIndent = 1;
        const int inserted = ListView_InsertItem(list, &item);
        // m_filling is still set, so the change notification this causes is ignored.
        ListView_SetCheckState(list, inserted, candidate->IsSelected());
    }
    m_filling = false;
}

CConnectoid* CSetupConnectionPage::CandidateAt(int row) const
{
    // -1 (no selection, or a click on empty space) gives null.
    if (row < 0)
        return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!ListView_GetItem(Item(IDC_CONNECTION_LIST), &item))
        return nullptr;
    return reinterpret_cast<CConnectoid*>(item.lParam);
}

int CSetupConnectionPage::SelectedRow() const
{
    return ListView_GetNextItem(Item(IDC_CONNECTION_LIST), -1, LVNI_SELECTED);
}

void CSetupConnectionPage::UpdateButtons()
{
    const CConnectoid* candidate = CandidateAt(SelectedRow());
    // Remove only for candidates not present, Configure only for present ones with settings; title
    // rows and no selection disable both.
    EnableWindow(Item(IDC_CONNECTION_REMOVE), candidate && !candidate->IsPresent());
    EnableWindow(Item(IDC_CONNECTION_CONFIGURE), candidate && candidate->IsPresent() && candidate->HasProperties());
}

void CSetupConnectionPage::Configure(int row)
{
    CConnectoid* candidate = CandidateAt(row);
    if (!candidate || !candidate->IsPresent() || !candidate->HasProperties())
        return;
    // The row text is refreshed only when the settings were edited.
    if (candidate->EditProperties(GetSheetHwnd())) {
        // The settings may have renamed it (another address of the adapter).
        std::wstring name = candidate->GetName();
        ListView_SetItemText(Item(IDC_CONNECTION_LIST), row, 0, name.data());
    }
}

void CSetupConnectionPage::Remove(int row)
{
    CConnectoid* candidate = CandidateAt(row);
    if (!candidate || candidate->IsPresent())
        return;
    if (MessageBoxFmt(GetSheetHwnd(), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_DELETE) != IDYES)
        return;
    // An unticked candidate is dropped when the selection is committed.
    candidate->SetSelected(false);
    // The candidate stays in m_connections; the rebuilt list skips it.
    m_removed.push_back(candidate);
    FillList();
    UpdateButtons();
}

void CSetupConnectionPage::OnTicked(int row, bool ticked)
{
    CConnectoid* candidate = CandidateAt(row);
    // Ignores title rows and notifications that leave the flag as it is.
    if (!candidate || candidate->IsSelected() == ticked)
        return;
    candidate->SetSelected(ticked);
    // A new connection with settings shows them as soon as it is ticked.
    if (ticked && !candidate->IsConfigured() && candidate->IsPresent() && candidate->HasProperties())
        PostMessageW(GetHwnd(), kMsgConfigureTicked, 0, reinterpret_cast<LPARAM>(candidate));
}

bool CSetupConnectionPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    // Only button clicks are handled.
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_CONNECTION_CONFIGURE) {
        Configure(SelectedRow());
        return true;
    }
    if (id == IDC_CONNECTION_REMOVE) {
        Remove(SelectedRow());
        return true;
    }
    return false;
}

std::optional<LRESULT> CSetupConnectionPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_CONNECTION_LIST)
        return std::nullopt;
    switch (header.code) {
    case LVN_ITEMCHANGING: {
        // Title rows never get a check box.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // A state-image change with a non-zero image, that is a check box appearing or changing.
        const bool checkBox = (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_STATEIMAGEMASK) != 0;
        // TRUE refuses the change: only a check box on a title row outside FillList, as when the
        // space bar is pressed on a title. During FillList everything is allowed.
        return !m_filling && checkBox && change.iItem >= 0 && !CandidateAt(change.iItem) ? TRUE : FALSE;
    }
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (m_filling || change.iItem < 0)
            return 0;
        // The tick changed; the new state is read back from the list.
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK))
            OnTicked(change.iItem, IsTicked(header.hwndFrom, change.iItem));
        // The selection moved, so the buttons follow the new row.
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
            UpdateButtons();
        return 0;
    }
    case NM_DBLCLK:
        // Configure ignores rows without a candidate and candidates it cannot configure.
        Configure(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        return 0;
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE)
            Remove(SelectedRow());
        return 0;
    case LVN_GETINFOTIPW: {
        auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
        // The description is cut to the buffer the list provides; title rows get no tip.
        if (const CConnectoid* candidate = CandidateAt(tip.iItem))
            lstrcpynW(tip.pszText, candidate->GetDescription().c_str(), tip.cchTextMax);
        return 0;
    }
    case NM_CUSTOMDRAW: {
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        // Asking for per-item notifications is what lets the rows below be drawn differently.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const CConnectoid* candidate = reinterpret_cast<const CConnectoid*>(draw.nmcd.lItemlParam);
            // Title rows in the bold font; absent candidates in grey text.
            if (!candidate && m_titleFont) {
                SelectObject(draw.nmcd.hdc, m_titleFont.get());
                return CDRF_NEWFONT;
            }
            if (candidate && !candidate->IsPresent())
                draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        }
        return CDRF_DODEFAULT;
    }
    default:
        return std::nullopt;
    }
}

// Runs once the posted message arrives, when the list has finished the tick.
std::optional<INT_PTR> CSetupConnectionPage::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    if (message != kMsgConfigureTicked)
        return std::nullopt;
    // The row may have moved since (a removal fills the list again).
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = lParam;
    // Finds the row by its candidate; -1 when it is no longer listed, which Configure ignores.
    Configure(ListView_FindItem(Item(IDC_CONNECTION_LIST), -1, &find));
    return TRUE;
}

bool CSetupConnectionPage::OnValidate()
{
    std::vector<connection_rules::CandidateTick> ticks;
    for (const CConnectoid* candidate : m_connections.GetCandidates())
        ticks.push_back({candidate->IsSelected(), candidate->IsPresent()});
    // CheckSelection gives a refusal's string id, or 0 when the selection may be kept.
    if (const unsigned refusal = connection_rules::CheckSelection(ticks))
        return Refuse(IDC_CONNECTION_LIST, refusal);
    return true;
}

void CSetupConnectionPage::OnApply()
{
    m_connections.CommitSelection();
}
