#pragma once
// The server list of type 2: The dynamic DNS services (one per service plug-in) with their accounts and hosts.
// Children it cannot create yet are kept as they are stored (see CItem).

#include "config/Servers.h"

class CDdnsServices : public CServers {
public:
    static constexpr int kType = 2;

    explicit CDdnsServices(CItem* parent);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"Dynamic DNS Services"; }
    const wchar_t* GetFileSuffix() const override { return L"DDNS"; }
};
