#pragma once
// The DNS servers' "add" assistant: a new DNS server (account), with or
// without a first zone, or a new zone of an existing server.

#include "ui/TargetWizardSheet.h"
#include "ui/WizardCreateServerPage.h"
#include "ui/WizardDnsServerPage.h"
#include "ui/WizardWhatServerPage.h"
#include "ui/WizardZonePage.h"

class CDnsServers;

class CDnsWizardSheet : public CTargetWizardSheet {
public:
    explicit CDnsWizardSheet(CDnsServers& list);

    // Runs the assistant: 12325 when it created items, 2 when cancelled,
    // 0 when the user went back from its first page.
    static int Run(CDnsServers& list, HWND owner);

    std::wstring Summary() const override;

protected:
    std::unique_ptr<CItem> MakeItem(CAccount& target) const override;

private:
    CWizardWhatServerPage m_whatPage;
    CWizardDnsServerPage m_serverPage{*this};
    CWizardZonePage m_zonePage{*this};
    CWizardCreateServerPage m_createPage;
};
