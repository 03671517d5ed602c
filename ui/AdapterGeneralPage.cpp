#include "ui/AdapterGeneralPage.h"

#include "detection/AdapterConnectoid.h"
#include "detection/Gateway.h"
#include "detection/GatewaySet.h"
#include "ui/AdapterMacAddress.h"
#include "ui/ConnectionRules.h"
#include "ui/MacAddressDlg.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/Resources.h"
#include "util/UserRights.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kEmptyTextMargin = 8;

// The list has no rows: the built-in detection is used, and the list says so.
void PaintEmptyText(HWND list)
{
    RECT area{};
    GetClientRect(list, &area);
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    area.top += (header.bottom - header.top) + kEmptyTextMargin;
    InflateRect(&area, -kEmptyTextMargin, 0);
    const HDC dc = GetDC(list);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = LoadResourceString(IDS_AUTOMATIC_DETECTION);
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
}

}  // namespace

CAdapterGeneralPage::CAdapterGeneralPage(CAdapterConnectoid& connection, std::wstring macPresets)
    : CQxPropertyPage(IDD_ADAPTER_GENERAL), m_connection(connection), m_macPresets(std::move(macPresets))
{
}

CAdapterGeneralPage::~CAdapterGeneralPage()
{
    if (GetHwnd())
        RemoveWindowSubclass(Item(IDC_GATEWAY_LIST), &GatewayListProc, kSubclassId);
}

bool CAdapterGeneralPage::OnInitDialog()
{
    SetItemText(IDC_ADAPTER_DESCRIPTION, m_connection.GetDescriptionText());
    const bool administrator = IsUserAdmin();
    EnableWindow(Item(IDC_ADAPTER_MAC), administrator && !m_connection.GetInstanceId().empty());
    EnableWindow(Item(IDC_ADAPTER_CONFIGURE), m_connection.CanShowSystemProperties());
    if (!administrator)
        SendMessageW(Item(IDC_ADAPTER_CONFIGURE), BCM_SETSHIELD, 0, TRUE);

    // Adding, editing, removing and testing gateways come with the gateway
    // assistant; until then the list only shows them.
    for (int id : {IDC_GATEWAY_ADD, IDC_GATEWAY_EDIT, IDC_GATEWAY_REMOVE, IDC_GATEWAY_TEST})
        EnableWindow(Item(id), FALSE);
    FillGateways();
    return true;
}

void CAdapterGeneralPage::FillGateways()
{
    const HWND list = Item(IDC_GATEWAY_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    RECT area{};
    GetClientRect(list, &area);
    const std::vector<std::wstring> titles = connection_rules::SplitChoices(LoadResourceString(IDS_GATEWAY_COLUMNS));
    const int width = titles.empty() ? area.right : area.right / static_cast<int>(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(titles[i].c_str());
        column.cx = width;
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
    int row = 0;
    for (const auto& gateway : m_connection.GetGateways().GetGateways()) {
        std::wstring address = gateway->GetAddressText();
        std::wstring name = gateway->GetName();
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = address.data();
        item.lParam = reinterpret_cast<LPARAM>(gateway.get());
        ListView_InsertItem(list, &item);
        ListView_SetItemText(list, row, 1, name.data());
        ListView_SetCheckState(list, row, gateway->IsEnabled());
        ++row;
    }
    SetWindowSubclass(list, &GatewayListProc, kSubclassId, 0);
}

LRESULT CALLBACK CAdapterGeneralPage::GatewayListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                      UINT_PTR /*id*/, DWORD_PTR /*data*/)
{
    // The rows only show the gateways: their check boxes do not change.
    if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
         (message == WM_KEYDOWN && wParam == VK_SPACE)))
        return 0;
    if (message == WM_PAINT && ListView_GetItemCount(window) == 0) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        PaintEmptyText(window);
        return result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

std::optional<LRESULT> CAdapterGeneralPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom != IDC_GATEWAY_LIST || header.code != LVN_GETINFOTIPW)
        return std::nullopt;
    auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = tip.iItem;
    if (ListView_GetItem(header.hwndFrom, &item) && item.lParam)
        lstrcpynW(tip.pszText, reinterpret_cast<const CGateway*>(item.lParam)->GetDescription().c_str(), tip.cchTextMax);
    return 0;
}

bool CAdapterGeneralPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_ADAPTER_MAC) {
        ChangeMacAddress();
        return true;
    }
    if (id == IDC_ADAPTER_CONFIGURE) {
        ShowSystemProperties();
        return true;
    }
    return false;
}

void CAdapterGeneralPage::ChangeMacAddress()
{
    CMacAddressDlg dialog(m_connection.GetMacAddress(), m_macPresets);
    if (dialog.DoModal(GetSheetHwnd()) != IDOK)
        return;
    if (!CAdapterMacAddress(m_connection).Change(dialog.GetAddress()))
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, IDS_MAC_CHANGE_FAILED);
}

void CAdapterGeneralPage::ShowSystemProperties()
{
    if (!m_connection.ShowSystemProperties())
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, IDS_SYSTEM_PROPERTIES_FAILED);
}
