#pragma once
// The server list of type 4: LDAP servers; its children are the LDAP
// accounts (CLdapAccount) with their directory entries.

#include "config/Servers.h"

class IDdnsEnvironment;

class CLdapServers : public CServers {
public:
    static constexpr int kType = 4;

    // environment: the time-out and the program-wide cancel event of the
    // updates (may be null: the defaults).
    explicit CLdapServers(CItem* parent, IDdnsEnvironment* environment = nullptr);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"LDAP Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"LDAP"; }
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

    IDdnsEnvironment* GetEnvironment() const { return m_environment; }

private:
    IDdnsEnvironment* m_environment;
};
