/*
 * Shows the root's information page: the current identity's name, and a two-column list with one
 * row per server list of the root holding its name and child count. Show runs the page alone in a
 * one-page sheet and returns when that closes.
 */
#include "ui/RootInfoPage.h"

#include <commctrl.h>

#include <string>

#include "config/Identity.h"
#include "config/Root.h"
#include "config/Servers.h"
#include "ui/DnsPageTools.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

namespace {

// Pixel width of the count column; the name column gets the list's client width minus this.
constexpr int kCountColumnWidth = 80;

void AddColumn(HWND list, int index, UINT titleId, int width)
{
    const std::wstring title = LoadResourceString(titleId);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // The first column (names) is left-aligned, the count column right-aligned.
    column.fmt = index == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
    column.pszText = const_cast<wchar_t*>(title.c_str());
    column.cx = width;
    ListView_InsertColumn(list, index, &column);
}

}  // namespace

CRootInfoPage::CRootInfoPage(const CRoot& root) : CQxPropertyPage(IDD_ROOT_INFO_PAGE), m_root(root)
{
}

void CRootInfoPage::Show(const CRoot& root, HWND owner)
{
    CRootInfoPage page(root);
    dns_pages::RunOnePageSheet(page, IDS_SERVICES_PROPERTIES, owner);
}

bool CRootInfoPage::OnInitDialog()
{
    // Without an identity the field is left empty.
    SetItemText(IDC_INFO_IDENTITY, m_root.GetIdentity() ? m_root.GetIdentity()->GetName() : std::wstring());

    const HWND list = Item(IDC_INFO_LISTS);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT client{};
    GetClientRect(list, &client);
    // Five lists never need a scroll bar: the columns take the whole width.
    AddColumn(list, 0, IDS_INFO_LIST_COLUMN, client.right - kCountColumnWidth);
    AddColumn(list, 1, IDS_INFO_COUNT_COLUMN, kCountColumnWidth);

    // Rows are appended in order, so row is also the index of the item just inserted; the third
    // list goes in at row 2 and its count is set there.
    int row = 0;
    for (const CServers* servers : m_root.GetLists()) {
        const std::wstring name = servers->GetName();
        const std::wstring count = std::to_wstring(servers->GetChildCount());
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(name.c_str());
        ListView_InsertItem(list, &item);
        ListView_SetItemText(list, row, 1, const_cast<wchar_t*>(count.c_str()));
        ++row;
    }
    return true;
}
