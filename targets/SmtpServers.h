#pragma once
// The server list of type 5: SMTP servers; its children are the SMTP
// accounts (CSmtpAccount) with their e-mail items. One account is the
// default, through which error reports go out: the value "Default" of the
// list's key (and of its section in a configuration file) names it; without
// it (or when it names no account) the first account is the default.

#include <string>

#include "config/Servers.h"

class CSmtpAccount;
class IDdnsEnvironment;

class CSmtpServers : public CServers {
public:
    static constexpr int kType = 5;

    // environment: the program's time-out, proxy choice and cancel event of
    // the mails sent (may be null: the client's defaults).
    explicit CSmtpServers(CItem* parent, IDdnsEnvironment* environment = nullptr);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"SMTP Servers"; }
    const wchar_t* GetFileSuffix() const override { return L"SMTP"; }
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;
    // Adding to the list runs its assistant (a new server, or an address
    // for one); without one, the new account's sheet.
    bool AddChild(CItemTree& tree) override;

    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;

    // The default account; null when the list has none.
    CSmtpAccount* GetDefaultAccount() const;
    void SetDefaultAccount(const CSmtpAccount* account);

    IDdnsEnvironment* GetEnvironment() const { return m_environment; }

private:
    std::wstring m_defaultName;
    IDdnsEnvironment* m_environment;
};
