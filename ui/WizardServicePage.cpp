/*
 * Shows the DDNS assistant's first page, where a service is chosen. The combo box holds a loading
 * placeholder until the page is first activated. Every service is then loaded and listed, each row
 * carrying its service object as item data, and the name remembered from an earlier run is
 * selected. Next stores the choice in the sheet's pending items and remembers the name. Back ends
 * the whole assistant.
 */
#include "ui/WizardServicePage.h"

#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ui/DdnsWizardSheet.h"
#include "ui/ServiceLoading.h"
#include "ui/UiResources.h"
#include "util/NoCase.h"
#include "util/Resources.h"

CWizardServicePage::CWizardServicePage(CDdnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_SERVICE, IDS_WIZARD_SERVICE_TITLE, IDS_WIZARD_SERVICE_SUBTITLE), m_sheet(sheet)
{
}

bool CWizardServicePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    const std::wstring loading = LoadResourceString(IDS_LOADING);
    SendMessageW(Item(IDC_WIZARD_SERVICE_LIST), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loading.c_str()));
    SendMessageW(Item(IDC_WIZARD_SERVICE_LIST), CB_SETCURSEL, 0, 0);
    return true;
}

void CWizardServicePage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // Loading happens on the first activation rather than in OnInitDialog, so the page is already
    // shown when it starts.
    if (!m_filled)
        FillList();
}

void CWizardServicePage::FillList()
{
    m_filled = true;
    CDdnsServices& services = m_sheet.GetServices();
    LoadEveryService(services, m_sheet.GetWaitRunner(), GetSheetHwnd());
    const HWND list = Item(IDC_WIZARD_SERVICE_LIST);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // Falls back to the first row when no service matches the remembered name. The comparison
    // ignores case.
    int selected = 0;
    for (const auto& child : services.GetChildren()) {
        // Children that are not services are skipped, so row numbers need not match child
        // positions.
        auto* service = dynamic_cast<CDdnsService*>(child.get());
        if (!service)
            continue;
        const std::wstring name = service->GetName();
        const auto row = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(service));
        if (EqualsNoCase(name, CDdnsWizardSheet::RememberedService()))
            selected = static_cast<int>(row);
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int CWizardServicePage::OnWizardBack()
{
    // Back on the first page closes the assistant with result 0 instead of moving to another page.
    m_sheet.EndWizard(0);
    return -1;
}

int CWizardServicePage::OnWizardNext()
{
    const HWND list = Item(IDC_WIZARD_SERVICE_LIST);
    const auto row = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // Before filling, only the placeholder is listed, and it carries no service.
    if (!m_filled || row == CB_ERR)
        return -1;
    auto* service = reinterpret_cast<CDdnsService*>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    if (!service)
        return -1;
    CDdnsWizardSheet::RememberedService() = service->GetName();
    // A true result clears the remembered domain, so the host page starts from the new service's
    // default domain.
    if (m_sheet.GetPending().ChooseService(service))
        m_sheet.HostDomain().clear();
    return 0;
}
