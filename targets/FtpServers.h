#pragma once
// The server list of type 3: FTP servers; its children are the FTP accounts
// (CFtpAccount) with the files they upload.

#include "config/Servers.h"

class IDdnsEnvironment;

class CFtpServers : public CServers {
public:
    static constexpr int kType = 3;

    // environment: the user agent, time-out, proxy choice and program-wide
    // cancel event of the uploads (may be null: the defaults).
    explicit CFtpServers(CItem* parent, IDdnsEnvironment* environment = nullptr);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"FTP Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"FTP"; }
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

    IDdnsEnvironment* GetEnvironment() const { return m_environment; }

private:
    IDdnsEnvironment* m_environment;
};
