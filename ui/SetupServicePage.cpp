/*
 * Shows the identity's configuration as a tree and sends the page's buttons, tree notifications
 * and the Delete key to the selected item's own operations. OnInitDialog posts a private message,
 * so the tree is filled only after the page is up. BuildTree creates the root once, loads every
 * service behind the wait runner when unused services are shown, inserts the branch with redraw
 * off, and selects the root. Each action reads the selection again, repeats the test UpdateButtons
 * used for its button, and calls UpdateButtons afterwards so the buttons follow the new state.
 */
#include "ui/SetupServicePage.h"

#include <new>

#include "app/SetupSettings.h"
#include "config/Identity.h"
#include "config/Root.h"
#include "config/Servers.h"
#include "ddns/DdnsServices.h"
#include "ui/ServiceLoading.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

namespace {

// Posted to itself: the tree is built once the page is shown.
constexpr UINT kMsgBuildTree = WM_APP + 1;

}  // namespace

// m_wait may be null; this page only passes it on to LoadEveryService.
CSetupServicePage::CSetupServicePage(CIdentity& identity, SetupSettings& settings, CWaitRunner* wait)
    : CSetupPage(IDD_SETUP_SERVICES), m_identity(identity), m_settings(settings), m_wait(wait)
{
}

CSetupServicePage::~CSetupServicePage() = default;

bool CSetupServicePage::OnInitDialog()
{
    // The tree must be attached before UpdateButtons or BuildTree use m_tree. With nothing
    // selected yet, UpdateButtons disables all six buttons until BuildTree selects the root.
    m_tree.Attach(Item(IDC_SETUP_TREE));
    // BuildTree and OnApply read this box, not the setting, so the box carries the choice until
    // the sheet is applied.
    CheckDlgButton(GetHwnd(), IDC_SETUP_HIDE_UNUSED, m_settings.options.hideUnusedServices ? BST_CHECKED : 0);
    UpdateButtons();
    // PostMessage only queues the message, so BuildTree runs after OnInitDialog has returned
    // rather than inside it.
    PostMessageW(GetHwnd(), kMsgBuildTree, 0, 0);
    return true;
}

std::optional<INT_PTR> CSetupServicePage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message except the private one goes to the base page unchanged.
    if (message != kMsgBuildTree)
        return CSetupPage::OnMessage(message, wParam, lParam);
    BuildTree();
    return TRUE;
}

void CSetupServicePage::BuildTree()
{
    // The tree is cleared first, so a rebuild from the hide box does not leave the old rows beside
    // the new ones.
    m_tree.Clear();
    // The root lives across rebuilds and only the first call creates it. If that allocation fails,
    // the error is shown and the tree stays empty.
    if (!m_root) {
        try {
            m_root = std::make_unique<CRoot>(&m_identity);
        } catch (const std::bad_alloc&) {
            MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
            return;
        }
    }
    // The box decides, not m_settings, because the setting only changes in OnApply.
    const bool hide = IsDlgButtonChecked(GetHwnd(), IDC_SETUP_HIDE_UNUSED) == BST_CHECKED;
    // Every service is offered: the plug-ins not made into services yet are
    // read first, behind the wait dialog.
    if (auto* services = dynamic_cast<CDdnsServices*>(m_identity.GetList(CDdnsServices::kType)); services && !hide)
        LoadEveryService(*services, m_wait, GetSheetHwnd());
    // Redraw stays off while rows are inserted and expanded, so the tree paints once. Invalidating
    // after redraw is back on forces that paint.
    SendMessageW(m_tree.GetHwnd(), WM_SETREDRAW, FALSE, 0);
    m_root->InsertTreeBranch(m_tree, nullptr, hide);
    // The accounts of every list in view.
    for (CServers* list : m_root->GetLists())
        m_tree.ExpandRow(*list);
    SendMessageW(m_tree.GetHwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_tree.GetHwnd(), nullptr, TRUE);
    // If the root row was never inserted, nothing is selected and the buttons keep their disabled
    // state.
    if (!m_tree.HasRow(*m_root)) {
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_SERVICE_TREE_FAILED);
        return;
    }
    m_tree.SelectRow(*m_root);
    UpdateButtons();
}

void CSetupServicePage::UpdateButtons()
{
    // Each test here matches the guard of its action below, so an enabled button never leads to a
    // refused action. Clear needs a data item on hold; Properties only needs a selection.
    const CItem* item = m_tree.GetSelectedItem();
    EnableWindow(Item(IDC_SETUP_ADD), item && item->CanAddChild());
    EnableWindow(Item(IDC_SETUP_REMOVE), item && item->CanRemove());
    EnableWindow(Item(IDC_SETUP_CLEAR), item && item->IsDataItem() && item->IsOnHold());
    EnableWindow(Item(IDC_SETUP_PROPERTIES), item != nullptr);
    EnableWindow(Item(IDC_SETUP_WEB_SITE), item && item->HasWebSite());
    EnableWindow(Item(IDC_SETUP_DEFAULT), item && item->CanBeDefault());
}

bool CSetupServicePage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    // Only clicks are handled; any other notification code returns false, so the sheet treats it
    // as not handled.
    if (code != BN_CLICKED)
        return false;
    // The selection is only used directly by the web site case; the other actions fetch it again.
    CItem* item = m_tree.GetSelectedItem();
    switch (id) {
    case IDC_SETUP_HIDE_UNUSED:
        // Ticking or unticking the hide box rebuilds at once, while the setting waits for OnApply.
        BuildTree();
        return true;
    case IDC_SETUP_ADD:
        AddChild();
        return true;
    case IDC_SETUP_REMOVE:
        Remove();
        return true;
    case IDC_SETUP_CLEAR:
        ClearHold();
        return true;
    case IDC_SETUP_PROPERTIES:
        ShowProperties();
        return true;
    case IDC_SETUP_WEB_SITE:
        if (item && item->HasWebSite())
            item->OpenWebSite();
        return true;
    case IDC_SETUP_DEFAULT:
        SetAsDefault();
        return true;
    default:
        return false;
    }
}

std::optional<LRESULT> CSetupServicePage::OnControlNotify(NMHDR& header)
{
    // Notifications from other controls return nullopt, meaning this page leaves them alone.
    if (header.idFrom != IDC_SETUP_TREE)
        return std::nullopt;
    switch (header.code) {
    case TVN_SELCHANGEDW:
        UpdateButtons();
        return 0;
    case TVN_KEYDOWN:
        // The Delete key goes through Remove, with the same tests and confirmation as the button.
        if (reinterpret_cast<NMTVKEYDOWN&>(header).wVKey == VK_DELETE)
            Remove();
        return 0;
    case NM_DBLCLK:
        // Returning TRUE stops the tree view's default double-click handling, so opening the
        // properties does not also expand or collapse the row.
        if (m_tree.GetSelectedItem()) {
            ShowProperties();
            return TRUE;
        }
        return 0;
    default:
        return std::nullopt;
    }
}

void CSetupServicePage::AddChild()
{
    CItem* item = m_tree.GetSelectedItem();
    if (!item || !item->CanAddChild())
        return;
    item->AddChild(m_tree);
    UpdateButtons();
}

void CSetupServicePage::Remove()
{
    CItem* item = m_tree.GetSelectedItem();
    // An item without a parent, such as the root, is never removed even if CanRemove allows it,
    // because the parent does the deleting and removes the row.
    if (!item || !item->CanRemove() || !item->GetParent())
        return;
    // Accounts get their own question; every other item gets the generic one.
    const UINT question = item->IsAccount() ? IDS_CONFIRM_DELETE_ACCOUNT : IDS_CONFIRM_DELETE_ITEM;
    if (MessageBoxFmt(GetSheetHwnd(), MB_YESNO | MB_ICONQUESTION, question) != IDYES)
        return;
    item->GetParent()->DeleteChild(*item, m_tree);
    UpdateButtons();
}

void CSetupServicePage::ClearHold()
{
    CItem* item = m_tree.GetSelectedItem();
    // Same test as the Clear button; the hold is cleared only after the user answers Yes.
    if (!item || !item->IsDataItem() || !item->IsOnHold())
        return;
    if (MessageBoxFmt(GetSheetHwnd(), MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_CLEAR_HOLD) != IDYES)
        return;
    item->ClearHold();
    UpdateButtons();
}

void CSetupServicePage::ShowProperties()
{
    CItem* item = m_tree.GetSelectedItem();
    if (!item)
        return;
    // Items without a property sheet show their information instead and return without updating
    // the buttons.
    if (!item->HasPropertySheet()) {
        item->ShowInformation();
        return;
    }
    // The row is refreshed only when EditProperties returns true; a cancelled sheet leaves the row
    // as it was.
    if (item->EditProperties(0))
        item->RefreshTreeItem(m_tree);
    UpdateButtons();
}

void CSetupServicePage::SetAsDefault()
{
    CItem* item = m_tree.GetSelectedItem();
    if (!item || !item->CanBeDefault())
        return;
    item->SetAsDefault();
    // The former default is one of its siblings.
    if (CItem* parent = item->GetParent())
        for (const auto& sibling : parent->GetChildren())
            sibling->RefreshTreeItem(m_tree);
    UpdateButtons();
}

void CSetupServicePage::OnApply()
{
    // The page only writes this one option; the tree's changes go straight to the items.
    m_settings.options.hideUnusedServices = IsDlgButtonChecked(GetHwnd(), IDC_SETUP_HIDE_UNUSED) == BST_CHECKED;
}
