/*
 * Picks and runs the modal sheet that fits an item, chosen by the item's runtime type. Accounts
 * and hosts get editable sheets. Hosts, the service collection and single services get read-only
 * information pages, and the collection also gets the assistant. Each entry point first registers
 * the common control classes the pages use. Without an engine, no wait runner is passed on.
 */
#include "ui/DdnsSheets.h"

#include <commctrl.h>

#include "app/Quorvex.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ddns/Host.h"
#include "ui/DdnsAccountPage.h"
#include "ui/DdnsServicePage.h"
#include "ui/DdnsServicesPage.h"
#include "ui/DdnsWizardSheet.h"
#include "ui/HostSheet.h"
#include "ui/HostStatusPage.h"
#include "ui/ServiceLoading.h"
#include "ui/UiResources.h"

namespace {

// The controls the pages use beyond the basic ones.
void PrepareControls()
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_INTERNET_CLASSES | ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&classes);
}

// A read-only sheet of one page.
void ShowPage(UINT captionId, CQxPropertyPage& page, HWND owner)
{
    CQxPropertySheet sheet(captionId);
    sheet.AddPage(page);
    sheet.DoModal(owner);
}

}  // namespace

std::optional<bool> CDdnsSheets::EditProperties(CItem& item, int firstPage, HWND owner)
{
    PrepareControls();
    // The result is nullopt for an item of neither type; otherwise it tells whether the user
    // closed with OK.
    if (auto* account = dynamic_cast<CDdnsAccount*>(&item)) {
        CDdnsAccountPage page(*account);
        CQxPropertySheet sheet(IDS_ACCOUNT_PROPERTIES);
        sheet.AddPage(page);
        return sheet.DoModal(owner) == IDOK;
    }
    if (auto* host = dynamic_cast<CHost*>(&item)) {
        CHostSheet sheet(*host, firstPage);
        return sheet.DoModal(owner) == IDOK;
    }
    return std::nullopt;
}

bool CDdnsSheets::ShowInformation(CItem& item, HWND owner)
{
    PrepareControls();
    if (auto* host = dynamic_cast<CHost*>(&item)) {
        CHostStatusPage page(*host);
        ShowPage(IDS_HOST_STATUS, page, owner);
        return true;
    }
    if (auto* services = dynamic_cast<CDdnsServices*>(&item)) {
        // Loading runs before the page exists, because the page reads the collection's children
        // when its dialog initializes.
        LoadEveryService(*services, m_engine ? &m_engine->GetWaitRunner() : nullptr, owner);
        CDdnsServicesPage page(*services);
        ShowPage(IDS_DDNS_SERVICES_PROPERTIES, page, owner);
        return true;
    }
    if (auto* service = dynamic_cast<CDdnsService*>(&item)) {
        CDdnsServicePage page(*service);
        ShowPage(IDS_DDNS_SERVICE_PROPERTIES, page, owner);
        return true;
    }
    return false;
}

std::optional<int> CDdnsSheets::RunAssistant(CItem& list, HWND owner)
{
    // Only the service collection has an assistant; any other item yields nullopt before any
    // control is prepared.
    auto* services = dynamic_cast<CDdnsServices*>(&list);
    if (!services)
        return std::nullopt;
    PrepareControls();
    CDdnsWizardSheet sheet(*services, m_engine ? &m_engine->GetWaitRunner() : nullptr);
    // The sheet's return code is passed on unchanged as an int.
    return static_cast<int>(sheet.DoModal(owner));
}
