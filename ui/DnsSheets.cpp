/*
 * Routes tree items to their sheets by runtime type. Accounts, zones and identities get property
 * sheets, while zones, the root and server lists get information sheets. Only the DNS server list
 * runs the assistant. An item of an unhandled type gives nothing or false.
 */
#include "ui/DnsSheets.h"

#include "config/Identity.h"
#include "config/Root.h"
#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsServers.h"
#include "dnsupdate/Zone.h"
#include "ui/DnsAccountPage.h"
#include "ui/DnsWizardSheet.h"
#include "ui/IdentityPage.h"
#include "ui/ListInfoPage.h"
#include "ui/RootInfoPage.h"
#include "ui/ZonePage.h"
#include "ui/ZoneStatusPage.h"

std::optional<bool> CDnsSheets::EditProperties(CItem& item, int firstPage, HWND owner)
{
    if (auto* account = dynamic_cast<CDnsAccount*>(&item))
        return CDnsAccountPage::Edit(*account, owner);
    if (auto* zone = dynamic_cast<CZone*>(&item))
        return CZonePage::Edit(*zone, firstPage, owner);
    if (auto* identity = dynamic_cast<CIdentity*>(&item))
        return CIdentityPage::Edit(*identity, owner);
    // Nothing means this provider has no property sheet for the item; false from an Edit means the
    // user did not confirm.
    return std::nullopt;
}

bool CDnsSheets::ShowInformation(CItem& item, HWND owner)
{
    if (const auto* zone = dynamic_cast<const CZone*>(&item)) {
        CZoneStatusPage::Show(*zone, owner);
        return true;
    }
    if (const auto* root = dynamic_cast<const CRoot*>(&item)) {
        CRootInfoPage::Show(*root, owner);
        return true;
    }
    // Here the list page's own answer is returned, whereas a zone or the root always reports true.
    if (const auto* list = dynamic_cast<const CServers*>(&item))
        return CListInfoPage::Show(*list, owner);
    return false;
}

std::optional<int> CDnsSheets::RunAssistant(CItem& list, HWND owner)
{
    if (auto* servers = dynamic_cast<CDnsServers*>(&list))
        return CDnsWizardSheet::Run(*servers, owner);
    return std::nullopt;
}
