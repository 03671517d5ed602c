#pragma once
// One server list of an identity. Each identity has five, in the order of
// their type ids: 1 DNS servers, 2 dynamic DNS services, 3 FTP, 4 LDAP,
// 5 SMTP servers. A list is stored under a sub-key of the identity's key
// with its English name ("DNS Servers") and in the file section of the
// identity followed by a backslash and its suffix ("Home\DNS").

#include "config/Item.h"

class CServers : public CItem {
public:
    static constexpr int kImage = 1;

    // nameId: the list's display name in the string table.
    CServers(CItem* parent, unsigned nameId);

    bool CanAddChild() const override { return true; }

    // False when the list cannot be used now (no service plug-ins, say).
    virtual bool IsAvailable() const { return true; }
    virtual int GetServerType() const = 0;
    // The registry sub-key below the identity's key.
    virtual const wchar_t* GetKeyName() const = 0;
    // The end of the list's file section name.
    virtual const wchar_t* GetFileSuffix() const = 0;
    // The owning identity became the current one.
    virtual void OnIdentityActivated() {}
    // Called once right after the list was created.
    virtual void Initialize() {}

    // Open the list's own sub-key (file section) and load or save the
    // children there.
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;

protected:
    std::wstring GetKeySegment() const override { return GetKeyName(); }
};
