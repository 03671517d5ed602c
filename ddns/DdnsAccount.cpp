/*
 * Builds the hosts of one dynamic DNS account. CreateHost picks the host class from the parent
 * service's transport and copies the service's user settings into the new host. CreateChild, the
 * path that loading takes, first asks CanAddChild whether the service's host limit leaves room.
 */
#include "ddns/DdnsAccount.h"

#include <new>

#include "ddns/DdnsService.h"
#include "ddns/HttpHost.h"
#include "ddns/WsHost.h"

CDdnsAccount::CDdnsAccount(CDdnsService* parent, std::wstring name) : CAccount(parent, std::move(name)) {}

CDdnsService* CDdnsAccount::GetService() const
{
    return static_cast<CDdnsService*>(GetParent());
}

std::unique_ptr<CHost> CDdnsAccount::CreateHost(const std::wstring& name)
{
    try {
        std::unique_ptr<CHost> host;
        if (GetService()->GetTransport() == transport::kScript)
            host = std::make_unique<CWsHost>(this, name);
        else
            host = std::make_unique<CHttpHost>(this, name);
        host->CopyServiceSettings();
        return host;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CDdnsAccount::CanAddChild() const
{
    const int limit = GetService()->GetDefinition().maxHostNames;
    // A limit of 0 or below means no limit. With a limit of 2, a third host is refused once two
    // are held.
    return limit <= 0 || GetChildCount() < static_cast<size_t>(limit);
}

std::unique_ptr<CItem> CDdnsAccount::CreateChild(const std::wstring& name)
{
    if (!CanAddChild())
        return nullptr;
    std::unique_ptr<CHost> host = CreateHost(name);
    // Running out of memory is rethrown, so the caller can tell it apart from the null that means
    // the limit is reached.
    if (!host)
        throw std::bad_alloc();
    return host;
}
