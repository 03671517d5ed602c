#pragma once
// The server list of type 1: DNS servers for dynamic updates; its children
// are the DNS accounts (CDnsAccount) with their zones.

#include "config/Servers.h"

class CDnsServers : public CServers {
public:
    static constexpr int kType = 1;

    explicit CDnsServers(CItem* parent);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"DNS Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"DNS"; }
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;
};
