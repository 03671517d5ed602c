#pragma once
// The account and host the dynamic DNS assistant builds while its pages
// are shown. Nothing enters the configuration before Create: a new account
// is made with the service as its parent but stays out of its list, and
// the host stays out of the account's; both are deleted by Reset and with
// this object. An existing account taken for a new host is never deleted.

#include <memory>
#include <string>

class CDdnsAccount;
class CDdnsService;
class CHost;

class CDdnsPendingItems {
public:
    // What the host gets on creation.
    struct HostValues {
        std::wstring screenName;
        std::wstring hostName;
        std::wstring domain;
        bool ownDomain = false;
        bool dynamic = true;
        bool selectable = false;
    };

    CDdnsPendingItems();
    CDdnsPendingItems(const CDdnsPendingItems&) = delete;
    CDdnsPendingItems& operator=(const CDdnsPendingItems&) = delete;
    ~CDdnsPendingItems();

    // The service the items are for; choosing another one resets them.
    // True when the service changed.
    bool ChooseService(CDdnsService* service);
    CDdnsService* GetService() const { return m_service; }

    // A new account of that name with its host. An account pending under
    // the same name (letter case ignored) is kept as it is. False when out
    // of memory (everything is reset then).
    bool PrepareNewAccount(const std::wstring& name);
    // A new host for an account of the service; kept when that account is
    // pending already. False when out of memory.
    bool PrepareExistingAccount(CDdnsAccount& account);
    // Deletes what is not part of the configuration and forgets the rest.
    void Reset();

    CDdnsAccount* GetAccount() const { return m_account; }
    CHost* GetHost() const { return m_host; }
    bool AccountBelongsToService() const { return m_account && !m_ownedAccount; }

    // Hands the items over to the configuration: a new account joins the
    // service with the login and password (an existing one keeps its own);
    // with a host, the host joins the account with those values. False
    // when that failed (out of memory).
    bool Create(const std::wstring& login, const std::wstring& password, const HostValues* host);

private:
    CDdnsService* m_service = nullptr;
    CDdnsAccount* m_account = nullptr;
    CHost* m_host = nullptr;
    std::unique_ptr<CDdnsAccount> m_ownedAccount;
    std::unique_ptr<CHost> m_ownedHost;
};
