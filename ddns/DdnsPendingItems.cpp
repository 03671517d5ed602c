/*
 * Holds the account and host the assistant builds until Create hands them to the configuration.
 * The owned pointers keep the items that are not yet in a list. m_account and m_host name the
 * current items whether they are owned here or not, so Create can still set the host's values
 * after ownership has moved to the account.
 */
#include "ddns/DdnsPendingItems.h"

#include <new>

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/Host.h"
#include "util/NoCase.h"

CDdnsPendingItems::CDdnsPendingItems() = default;

CDdnsPendingItems::~CDdnsPendingItems()
{
    Reset();
}

bool CDdnsPendingItems::ChooseService(CDdnsService* service)
{
    // Choosing the same service again keeps whatever is pending.
    if (service == m_service)
        return false;
    Reset();
    m_service = service;
    return true;
}

void CDdnsPendingItems::Reset()
{
    // The host's parent may be the owned account: the host goes first.
    m_ownedHost.reset();
    m_ownedAccount.reset();
    m_host = nullptr;
    m_account = nullptr;
}

bool CDdnsPendingItems::PrepareNewAccount(const std::wstring& name)
{
    // With the same name, the pending account and its host are kept, along with any values already
    // set on them.
    if (m_ownedAccount && EqualsNoCase(m_ownedAccount->GetLiteralName(), name))
        return true;
    Reset();
    if (!m_service)
        return false;
    try {
        m_ownedAccount = std::make_unique<CDdnsAccount>(m_service, name);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_account = m_ownedAccount.get();
    // The host is made with an empty name; its values arrive at Create.
    m_ownedHost = m_account->CreateHost(L"");
    m_host = m_ownedHost.get();
    if (!m_host) {
        Reset();
        return false;
    }
    return true;
}

bool CDdnsPendingItems::PrepareExistingAccount(CDdnsAccount& account)
{
    if (m_account == &account)
        return true;
    Reset();
    m_account = &account;
    m_ownedHost = account.CreateHost(L"");
    m_host = m_ownedHost.get();
    if (!m_host) {
        Reset();
        return false;
    }
    return true;
}

bool CDdnsPendingItems::Create(const std::wstring& login, const std::wstring& password, const HostValues* host)
{
    if (!m_account || !m_service)
        return false;
    try {
        // Only a new account is owned here. An existing one already sits in the service's list and
        // keeps its own login and password.
        if (m_ownedAccount) {
            m_account->SetLogin(login);
            m_account->SetPassword(password);
            m_service->AppendChild(std::move(m_ownedAccount));
        }
        // Without host values, only the account is handed over; a pending host stays owned here
        // until Reset or destruction.
        if (!host)
            return true;
        if (!m_host)
            return false;
        // m_ownedHost is empty when an earlier Create already appended the host; m_host still
        // points at it.
        if (m_ownedHost)
            m_account->AppendChild(std::move(m_ownedHost));
    } catch (const std::bad_alloc&) {
        // What could not join the list is gone with the failed append.
        Reset();
        return false;
    }
    // m_host stays valid after the move, because the account now owns the object it points to.
    m_host->SetName(host->screenName);
    m_host->SetHostName(host->hostName);
    m_host->SetDomain(host->domain);
    m_host->SetDomainFlags(host->ownDomain, host->selectable);
    m_host->SetDynamic(host->dynamic);
    return true;
}
