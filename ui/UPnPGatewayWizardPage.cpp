/*
 * Lets the user pick a gateway device from a live list. Next is enabled only while a row is
 * selected, and the page checks this again after list changes, on activation and on item
 * notifications. Picking a device copies the row's UDN, model and host into the fields the getters
 * return, then finishes the sheet.
 */
#include "ui/UPnPGatewayWizardPage.h"

#include "config/Registry.h"
#include "ui/UiResources.h"
#include "ui/WizardSheet.h"

CUPnPGatewayWizardPage::CUPnPGatewayWizardPage(std::wstring udn, std::wstring name, std::wstring host,
                                               UPnPFinderFactory finderFactory)
    : CWizardPage(IDD_UPNP_GATEWAY_PAGE, IDS_UPNP_DEVICES_TITLE, IDS_UPNP_DEVICES_SUBTITLE),
      m_udn(std::move(udn)), m_name(std::move(name)), m_host(std::move(host)), m_list(std::move(finderFactory))
{
}

bool CUPnPGatewayWizardPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The callback is set before Attach, so the first reports already update Next.
    m_list.SetOnChanged([this] { UpdateNext(); });
    m_list.Attach(Item(IDC_UPNP_DEVICE_LIST));
    return true;
}

bool CUPnPGatewayWizardPage::OnSetActive()
{
    const bool active = CWizardPage::OnSetActive();
    UpdateNext();
    return active;
}

void CUPnPGatewayWizardPage::OnActivated()
{
    UpdateNext();
    SetFocus(Item(IDC_UPNP_DEVICE_LIST));
}

void CUPnPGatewayWizardPage::UpdateNext() const
{
    SetButtons(m_list.Selected() ? PSWIZB_NEXT : 0);
}

std::optional<LRESULT> CUPnPGatewayWizardPage::OnControlNotify(NMHDR& header)
{
    if (header.idFrom == IDC_UPNP_DEVICE_LIST && (header.code == LVN_ITEMCHANGED || header.code == LVN_ITEMACTIVATE))
        UpdateNext();
    return CWizardPage::OnControlNotify(header);
}

std::optional<INT_PTR> CUPnPGatewayWizardPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Detaching on WM_DESTROY ends the search and removes the subclass while the control still
    // exists.
    if (message == WM_DESTROY)
        m_list.Detach();
    return CWizardPage::OnMessage(message, wParam, lParam);
}

int CUPnPGatewayWizardPage::OnWizardNext()
{
    const CUPnPDeviceListCtrl::Row* row = m_list.Selected();
    if (!row)
        return -1;
    m_udn = row->udn;
    m_name = row->model;
    m_host = row->host;
    // With several devices on the network the gateway keeps to this one.
    CRegistry::WriteNumber(L"Options", L"UseUDN", m_list.RowCount() > 1 ? 1 : 0);
    GetWizard()->OnFinished();
    GetWizard()->EndWizard(CWizardSheet::kFinished);
    // Both paths return -1; with a selection, the sheet is ended here instead of moving to another
    // page.
    return -1;
}
