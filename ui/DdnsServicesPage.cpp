/*
 * Lists the services of the collection in a one-column list view and shows how many there are.
 * Each row carries a pointer to its service in the item's lParam. The activation handler reads
 * that pointer back to open the service's web site, and the one-click activation style makes a
 * single click enough to trigger it.
 */
#include "ui/DdnsServicesPage.h"

#include <commctrl.h>

#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CDdnsServicesPage::CDdnsServicesPage(CDdnsServices& services)
    : CQxPropertyPage(IDD_DDNS_SERVICES_INFO), m_services(services)
{
}

bool CDdnsServicesPage::OnInitDialog()
{
    const HWND list = Item(IDC_SERVICES_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE |
                                                LVS_EX_UNDERLINEHOT);
    std::wstring title = LoadResourceString(IDS_SUPPORTED_SERVICES);
    RECT client{};
    GetClientRect(list, &client);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title.data();
    // The column spans the client width less a vertical scroll bar, so no horizontal scroll bar
    // appears once the list needs to scroll.
    column.cx = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    int row = 0;
    for (const auto& child : m_services.GetChildren()) {
        // Children that are not services are skipped, so row counts only services, and the count
        // shown can be lower than the number of children.
        const auto* service = dynamic_cast<const CDdnsService*>(child.get());
        if (!service)
            continue;
        std::wstring name = service->GetName();
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row++;
        item.pszText = name.data();
        item.lParam = reinterpret_cast<LPARAM>(service);
        ListView_InsertItem(list, &item);
    }
    SetItemText(IDC_SERVICES_COUNT, FormatText(LoadResourceString(IDS_SUPPORTED_COUNT).c_str(), row));
    return true;
}

std::optional<LRESULT> CDdnsServicesPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_SERVICES_LIST || header.code != LVN_ITEMACTIVATE)
        return std::nullopt;
    const auto& activated = reinterpret_cast<NMITEMACTIVATE&>(header);
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = activated.iItem;
    // A negative index means the activation hit no row, and a zero lParam means the row carries no
    // service; the notification is still reported as handled.
    if (activated.iItem >= 0 && ListView_GetItem(header.hwndFrom, &item) && item.lParam)
        reinterpret_cast<CDdnsService*>(item.lParam)->OpenWebSite();
    return 0;
}
