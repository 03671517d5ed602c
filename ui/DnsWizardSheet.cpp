#include "ui/DnsWizardSheet.h"

#include <new>

#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsServers.h"
#include "dnsupdate/Zone.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CDnsWizardSheet::CDnsWizardSheet(CDnsServers& list)
    : CWizardSheet(IDS_ACCOUNT_ASSISTANT), m_list(list), m_newAccount(std::make_unique<CDnsAccount>(&list, L""))
{
    AddPage(m_whatPage);
    AddPage(m_serverPage);
    AddPage(m_zonePage);
    AddPage(m_createPage);
}

CDnsWizardSheet::~CDnsWizardSheet() = default;

int CDnsWizardSheet::Run(CDnsServers& list, HWND owner)
{
    try {
        CDnsWizardSheet sheet(list);
        return static_cast<int>(sheet.DoModal(owner));
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(owner, MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return kCancelled;
    }
}

CDnsAccount& CDnsWizardSheet::GetNewAccount() const
{
    return m_createdAccount ? *m_createdAccount : *m_newAccount;
}

CDnsAccount* CDnsWizardSheet::GetTargetAccount() const
{
    if (!m_choice.newServer)
        return m_existing;
    return m_createdAccount ? m_createdAccount : m_newAccount.get();
}

int CDnsWizardSheet::PageOf(dns_rules::Step step)
{
    switch (step) {
    case dns_rules::Step::What: return IDD_WIZARD_WHAT_DNS;
    case dns_rules::Step::Server: return IDD_WIZARD_DNS_SERVER;
    case dns_rules::Step::Zone: return IDD_WIZARD_ZONE;
    case dns_rules::Step::Confirm: return IDD_WIZARD_CREATE_DNS;
    }
    return 0;
}

int CDnsWizardSheet::BackFrom(dns_rules::Step step)
{
    if (const std::optional<dns_rules::Step> back = dns_rules::BackStep(step, m_choice))
        return PageOf(*back);
    EndWizard(0);
    return -1;
}

bool CDnsWizardSheet::CreateItems()
{
    const bool withZone = !m_choice.newServer || m_choice.wantZone;
    try {
        CDnsAccount* target = GetTargetAccount();
        if (!target)
            return false;
        std::unique_ptr<CZone> zone;
        if (withZone) {
            zone = std::make_unique<CZone>(target, L"");
            m_zonePage.ApplyTo(*zone);
        }
        if (m_choice.newServer && !m_createdAccount) {
            m_list.AppendChild(std::move(m_newAccount));
            m_createdAccount = target;
        }
        if (zone)
            target->AppendChild(std::move(zone));
        return true;
    } catch (const std::bad_alloc&) {
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONERROR, IDS_OUT_OF_MEMORY);
        return false;
    }
}
