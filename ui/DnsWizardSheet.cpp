/*
 * Builds the DNS assistant on CTargetWizardSheet. It supplies a blank CDnsAccount as the new
 * server and the four page ids in order. It also overrides the summary shown on the last page and
 * the creation of the zone item from the zone page's fields.
 */
#include "ui/DnsWizardSheet.h"

#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsServers.h"
#include "dnsupdate/Zone.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CDnsWizardSheet::CDnsWizardSheet(CDnsServers& list)
    : CTargetWizardSheet(list, std::make_unique<CDnsAccount>(&list, L""),
                         {IDD_WIZARD_WHAT_DNS, IDD_WIZARD_DNS_SERVER, IDD_WIZARD_ZONE, IDD_WIZARD_CREATE_DNS}),
      m_whatPage(*this, IDD_WIZARD_WHAT_DNS, IDS_WIZARD_DNS_SUBTITLE),
      m_createPage(*this, IDD_WIZARD_CREATE_DNS)
{
    AddPage(m_whatPage);
    // Pages are added in the same order as the dialog id list passed to the base.
    AddPage(m_serverPage);
    AddPage(m_zonePage);
    AddPage(m_createPage);
}

int CDnsWizardSheet::Run(CDnsServers& list, HWND owner)
{
    return CTargetWizardSheet::Run(
        [&] {
            CDnsWizardSheet sheet(list);
            return static_cast<int>(sheet.DoModal(owner));
        },
        owner);
}

std::wstring CDnsWizardSheet::Summary() const
{
    std::wstring summary;
    if (const auto* account = dynamic_cast<const CDnsAccount*>(GetTargetAccount()))
        summary = FormatText(LoadResourceString(IDS_SUMMARY_SERVER).c_str(), account->GetLiteralName().c_str(),
                             account->GetServer().c_str());
    // The zone line is added only when WithItem reports that a zone is part of this run.
    if (WithItem()) {
        const dns_rules::ZoneInput zone = m_zonePage.Read();
        summary += L"\r\n" + FormatText(LoadResourceString(IDS_SUMMARY_ZONE).c_str(), zone.screenName.c_str(),
                                        zone.zone.c_str());
    }
    return summary;
}

std::unique_ptr<CItem> CDnsWizardSheet::MakeItem(CAccount& target) const
{
    auto zone = std::make_unique<CZone>(&target, L"");
    // The zone is created with target as its parent and takes all of its fields from the zone
    // page.
    m_zonePage.ApplyTo(*zone);
    return zone;
}
