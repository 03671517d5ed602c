#pragma once
// One login at a dynamic DNS service; its children are the hosts updated
// with it. The service's transport decides the class of the hosts it
// makes: CHttpHost for HTTP services, CWsHost for scripted TCP services.
//
// A service may limit how many hosts one account holds ("MaxHostNames"):
// loading takes only that many hosts (the others stay stored as they are)
// and CanAddChild refuses more.

#include <memory>
#include <string>

#include "config/Account.h"

class CDdnsService;
class CHost;

class CDdnsAccount : public CAccount {
public:
    CDdnsAccount(CDdnsService* parent, std::wstring name);

    CDdnsService* GetService() const;

    // A new host of the service's transport carrying the service's user
    // settings; null when out of memory.
    std::unique_ptr<CHost> CreateHost(const std::wstring& name);

    // True while the service sets no limit or the account holds fewer
    // hosts than it.
    bool CanAddChild() const override;
    // A stored host, unless the account already holds as many as the
    // service allows.
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;
};
