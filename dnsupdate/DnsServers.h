#pragma once
// The server list of type 1: DNS servers for dynamic updates; its children are the DNS accounts with their zones.
// Children it cannot create yet are kept as they are stored (see CItem).

#include "config/Servers.h"

class CDnsServers : public CServers {
public:
    static constexpr int kType = 1;

    explicit CDnsServers(CItem* parent);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"DNS Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"DNS"; }
};
