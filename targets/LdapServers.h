#pragma once
// The server list of type 4: LDAP servers; their children are the LDAP accounts with their entries.
// Children it cannot create yet are kept as they are stored (see CItem).

#include "config/Servers.h"

class CLdapServers : public CServers {
public:
    static constexpr int kType = 4;

    explicit CLdapServers(CItem* parent);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"LDAP Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"LDAP"; }
};
