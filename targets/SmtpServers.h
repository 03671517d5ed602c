#pragma once
// The server list of type 5: SMTP servers; their children are the SMTP accounts with their e-mails.
// Children it cannot create yet are kept as they are stored (see CItem).

#include "config/Servers.h"

class CSmtpServers : public CServers {
public:
    static constexpr int kType = 5;

    explicit CSmtpServers(CItem* parent);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"SMTP Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"SMTP"; }
};
