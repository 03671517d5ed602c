#pragma once
// The server list of type 2: the dynamic DNS services (one per service
// plug-in) with their accounts and hosts.
//
// At load, only services that are stored (that have accounts) are made;
// LoadAllServices makes one of every plug-in in the program folder for the
// pages that offer them all, UnloadUnusedServices drops those without
// accounts again. A stored service whose plug-in file is missing is kept as
// it is stored (see CItem).

#include <memory>
#include <string>

#include "config/Servers.h"

class CDdnsService;
class IDdnsEnvironment;

class CDdnsServices : public CServers {
public:
    static constexpr int kType = 2;

    // Without an environment the list knows no plug-ins and keeps what is
    // stored below it as it is.
    CDdnsServices(CItem* parent, IDdnsEnvironment* environment);

    int GetServerType() const override { return kType; }
    const wchar_t* GetKeyName() const override { return L"Dynamic DNS Services"; }
    const wchar_t* GetFileSuffix() const override { return L"DDNS"; }
    // True when the program folder holds at least one plug-in file.
    bool IsAvailable() const override;

    IDdnsEnvironment* GetEnvironment() const { return m_environment; }

    // A service made from a plug-in file (an empty file name: found by the
    // service's name), appended; null when the file cannot be loaded.
    CDdnsService* AddService(const std::wstring& name, const std::wstring& fileName);
    // The service of that name (letter case ignored), or null.
    CDdnsService* FindService(std::wstring_view name) const;
    // Makes a service of every plug-in file not loaded yet.
    void LoadAllServices();
    // Drops the services without accounts after LoadAllServices.
    void UnloadUnusedServices();
    bool AreAllServicesLoaded() const { return m_allLoaded; }

    // The list's row, then every service with its accounts (all plug-ins
    // loaded first), or with hideUnused only the services that have
    // accounts; the list's row is expanded.
    bool InsertTreeBranch(CItemTree& tree, const CItem* parent, bool hideUnused) override;
    // A service only comes with an account at it (its plug-in, a login, a
    // host): adding runs the list's assistant, and the rows of what it
    // created join the tree.
    bool AddChild(CItemTree& tree) override;

    // Saving drops the unused services first; only services with accounts
    // are stored.
    bool SaveToRegistry() const override;
    void SaveToFile(CIniFile& file) const override;
    // A service of the file that is not loaded yet is made from the file's
    // "FileName" first.
    void LoadFromFile(const CIniFile& file) override;
    // The service of a stored name: its plug-in found through the stored
    // "FileName" or by the name. Null when there is none (the stored
    // service is then kept as it is).
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

private:
    std::unique_ptr<CDdnsService> MakeService(const std::wstring& name, const std::wstring& fileName);

    IDdnsEnvironment* m_environment;
    bool m_allLoaded = false;
};
