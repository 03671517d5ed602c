/*
 * Summarises what the DNS assistant will create: a server line when the sheet has a target
 * account, and a zone line when an existing server was kept or a zone was asked for on a new one.
 * Next has the sheet create the items and ends the wizard; if creation fails, the page stays.
 */
#include "ui/WizardCreateDnsServerPage.h"

#include "dnsupdate/DnsAccount.h"
#include "ui/DnsWizardSheet.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"

CWizardCreateDnsServerPage::CWizardCreateDnsServerPage(CDnsWizardSheet& sheet)
    : CWizardPage(IDD_WIZARD_CREATE_DNS, IDS_WIZARD_CONFIRM_TITLE, IDS_WIZARD_CONFIRM_SUBTITLE), m_sheet(sheet)
{
}

void CWizardCreateDnsServerPage::OnActivated()
{
    const dns_rules::AssistantChoice& choice = m_sheet.GetChoice();
    std::wstring summary;
    // Without a target account the summary starts empty, so the zone line then begins with a line
    // break.
    if (const CDnsAccount* account = m_sheet.GetTargetAccount()) {
        summary = FormatText(LoadResourceString(IDS_SUMMARY_SERVER).c_str(), account->GetLiteralName().c_str(),
                             account->GetServer().c_str());
    }
    // The zone is shown for an existing server, or for a new server only when the server page's
    // zone box was ticked.
    if (!choice.newServer || choice.wantZone) {
        const dns_rules::ZoneInput zone = m_sheet.GetZoneInput();
        summary += L"\r\n" + FormatText(LoadResourceString(IDS_SUMMARY_ZONE).c_str(), zone.screenName.c_str(),
                                        zone.zone.c_str());
    }
    SetItemText(IDC_CREATE_SUMMARY, summary);
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CWizardCreateDnsServerPage::OnWizardBack()
{
    return m_sheet.BackFrom(dns_rules::Step::Confirm);
}

int CWizardCreateDnsServerPage::OnWizardNext()
{
    if (m_sheet.CreateItems())
        m_sheet.EndWizard(CWizardSheet::kFinished);
    // -1 keeps this page whatever CreateItems returns; only EndWizard closes the assistant.
    return -1;
}
