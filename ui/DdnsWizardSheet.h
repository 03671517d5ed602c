#pragma once
// The dynamic DNS assistant: choose a service, create an account at it or
// pick one of its accounts, describe a host, confirm. The sheet holds what
// the pages build (CDdnsPendingItems); nothing enters the configuration
// before the confirmation page creates it. It runs as the "add" assistant
// of the list of services: 12325 when it created items, 2 when cancelled,
// 0 when the user went back from its first page.

#include <string>

#include "ddns/DdnsPendingItems.h"
#include "ui/DdnsRules.h"
#include "ui/WizardCreateDdnsAccountPage.h"
#include "ui/WizardDdnsAccountPage.h"
#include "ui/WizardHostPage.h"
#include "ui/WizardServicePage.h"
#include "ui/WizardSheet.h"
#include "ui/WizardWhatDdnsPage.h"

class CDdnsServices;
class CWaitRunner;

class CDdnsWizardSheet : public CWizardSheet {
public:
    // waitRunner shows the wait while every plug-in is loaded (null: no wait shown).
    CDdnsWizardSheet(CDdnsServices& services, CWaitRunner* waitRunner);

    CDdnsServices& GetServices() const { return m_services; }
    CWaitRunner* GetWaitRunner() const { return m_waitRunner; }
    CDdnsPendingItems& GetPending() { return m_pending; }
    ddns_rules::Mode GetMode() const { return m_mode; }
    void SetMode(ddns_rules::Mode mode) { m_mode = mode; }
    // The domain the host page shows; empty: the service's default.
    std::wstring& HostDomain() { return m_hostDomain; }
    // The host as the host page last accepted it.
    CDdnsPendingItems::HostValues& HostValues() { return m_hostValues; }
    const CWizardDdnsAccountPage& AccountPage() const { return m_accountPage; }

    // The service chosen last, preselected by the next run (process-wide).
    static std::wstring& RememberedService();

private:
    CDdnsServices& m_services;
    CWaitRunner* m_waitRunner;
    CDdnsPendingItems m_pending;
    ddns_rules::Mode m_mode = ddns_rules::Mode::NewAccount;
    std::wstring m_hostDomain;
    CDdnsPendingItems::HostValues m_hostValues;

    CWizardServicePage m_servicePage;
    CWizardWhatDdnsPage m_whatPage;
    CWizardDdnsAccountPage m_accountPage;
    CWizardHostPage m_hostPage;
    CWizardCreateDdnsAccountPage m_createPage;
};
