#pragma once
// The DNS servers' "add" assistant: a new DNS server (account), with or
// without a first zone, or a new zone of an existing server. The pages
// keep what the user typed while the assistant runs; the new server waits
// in the sheet, and nothing enters the list before the confirmation page
// creates it. Cancel leaves the list as it was.

#include <memory>

#include "ui/DnsRules.h"
#include "ui/WizardCreateDnsServerPage.h"
#include "ui/WizardDnsServerPage.h"
#include "ui/WizardSheet.h"
#include "ui/WizardWhatDnsServerPage.h"
#include "ui/WizardZonePage.h"

class CDnsAccount;
class CDnsServers;

class CDnsWizardSheet : public CWizardSheet {
public:
    explicit CDnsWizardSheet(CDnsServers& list);
    ~CDnsWizardSheet() override;

    // Runs the assistant: 12325 when it created items, 2 when cancelled,
    // 0 when the user went back from its first page.
    static int Run(CDnsServers& list, HWND owner);

    CDnsServers& GetList() const { return m_list; }
    dns_rules::AssistantChoice& GetChoice() { return m_choice; }
    // The server being created (kept by the sheet until it is created).
    CDnsAccount& GetNewAccount() const;
    // The existing server chosen on the what page, or null.
    void SetExistingAccount(CDnsAccount* account) { m_existing = account; }
    // The server that receives the zone: the new one or the chosen one.
    CDnsAccount* GetTargetAccount() const;
    // The page of a step (its dialog id).
    static int PageOf(dns_rules::Step step);
    // The page of the step before this one; ends the assistant (result 0)
    // and answers -1 on the first page.
    int BackFrom(dns_rules::Step step);

    // What the zone page holds.
    dns_rules::ZoneInput GetZoneInput() const { return m_zonePage.Read(); }

    // Hands the new server and zone over to the list; false (and message
    // 216) when memory ran out.
    bool CreateItems();

private:
    CDnsServers& m_list;
    dns_rules::AssistantChoice m_choice;
    std::unique_ptr<CDnsAccount> m_newAccount;
    CDnsAccount* m_existing = nullptr;
    // The new server once it is in the list (a zone that could not be
    // added then goes to it on the next try).
    CDnsAccount* m_createdAccount = nullptr;

    CWizardWhatDnsServerPage m_whatPage{*this};
    CWizardDnsServerPage m_serverPage{*this};
    CWizardZonePage m_zonePage{*this};
    CWizardCreateDnsServerPage m_createPage{*this};
};
