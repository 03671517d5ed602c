#pragma once
// The server list of type 3: FTP servers; their children are the FTP accounts with the files they upload.
// Children it cannot create yet are kept as they are stored (see CItem).

#include "config/Servers.h"

class CFtpServers : public CServers {
public:
    static constexpr int kType = 3;

    explicit CFtpServers(CItem* parent);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"FTP Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"FTP"; }
};
