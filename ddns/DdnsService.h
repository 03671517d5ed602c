#pragma once
// One dynamic DNS service: a plug-in file's definition as an item of the
// tree. Its children are the accounts at the service (CDdnsAccount).
//
// Storage: the service's key (named by the service) holds "FileName", the
// plug-in's bare file name, and one sub-key per account; its file section
// holds "FileName" and the account names. A service without accounts is
// not stored.

#include <memory>
#include <string>

#include "config/Item.h"
#include "ddns/ServiceDefinition.h"

class CDdnsServices;
class IDdnsEnvironment;

class CDdnsService : public CItem {
public:
    static constexpr int kImage = 1;

    CDdnsService(CDdnsServices* parent, std::wstring name);

    // Reads the plug-in file. An empty file name is taken from the
    // service's registry key ("FileName"), else looked up by the service's
    // name among the plug-in files (and then stored at once). False when
    // no usable file was found; the caller then discards the service.
    bool LoadDefinition(const std::wstring& fileName);

    const CServiceDefinition& GetDefinition() const { return m_definition; }
    const std::wstring& GetFileName() const { return m_definition.fileName; }
    int GetTransport() const { return m_definition.transport; }

    // The description when the plug-in has one, else the service's name.
    std::wstring GetName() const override;
    bool CanAddChild() const override { return true; }
    bool HasWebSite() const override { return true; }
    // Opens the plug-in's "WebSite" with the shell; a URL that is not
    // http:// or https:// is not opened (false then).
    void OpenWebSite() override;
    bool OpenWebSiteUrl() const;
    bool HasAccounts() const { return GetChildCount() > 0; }

    // A service that was renamed moves the key of its former name to its
    // name (once), then loads its accounts.
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void SaveToFile(CIniFile& file) const override;
    void ReadBinary(CMemoryArchive& archive) override;
    void WriteBinary(CMemoryArchive& archive) const override;
    // An account of that name.
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override;

    IDdnsEnvironment* GetEnvironment() const;

private:
    // Logs why a plug-in is refused when the user can act on it: a file
    // of a newer format, a REST request that is not valid, a port out of range.
    void ReportRejection(const std::wstring& file) const;
    // Logs why a plug-in whose port is out of range is refused.
    void ReportBadPort(const std::wstring& file) const;

    CServiceDefinition m_definition;
};
