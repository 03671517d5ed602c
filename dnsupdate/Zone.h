#pragma once
// A zone on a DNS server whose address records follow the computer's
// address: the zone itself (when "UpdateZone" is set) and the host names
// inside it are set by a dynamic update that the zone's DNS account (its
// parent, CDnsAccount) signs as configured there.
//
// Registry and file values, besides those of every data item: "TTL"
// (seconds, default 86400), "UpdateZone" (0/1), "Zone" (e.g. example.org),
// "HostNames" (relative names separated by ";", "," or blanks),
// "AlternateIP" and "OfflineIP".
//
// A server that answers with an error code leaves it as the item's last
// error in the form 9000 + code (the system's DNS error numbers: 9005 for
// REFUSED, 9016 for BADSIG), so that a refused update never reads as a
// success; GetErrorText then names the code, as it tells the update client's
// own errors.

#include <cstdint>
#include <string>

#include "config/Data.h"
#include "dnsupdate/DnsUpdate.h"

class CDnsAccount;

class CZone : public CData {
public:
    static constexpr int kImage = 8;
    static constexpr DWORD kDefaultTtl = 86400;
    // Last errors 9001..9499 carry a DNS response code.
    static constexpr DWORD kResponseCodeBase = 9000;

    // providers: those of the update client (tests pass their own).
    CZone(CItem* parent, std::wstring name, CDnsUpdate::Providers providers = CDnsUpdate::Providers::System());
    ~CZone() override;

    std::wstring GetErrorText() const override;
    std::wstring GetTypeName() const override { return L"DNS"; }
    std::wstring GetDisplayName() const override { return m_zone; }
    void Cancel() override;
    int DoUpdate() override;
    bool StartUpdate() override;


    const std::wstring& GetZone() const { return m_zone; }
    void SetZone(std::wstring zone) { m_zone = std::move(zone); }
    const std::wstring& GetHostNames() const { return m_hostNames; }
    void SetHostNames(std::wstring hostNames) { m_hostNames = std::move(hostNames); }
    bool GetUpdateZone() const { return m_updateZone; }
    void SetUpdateZone(bool updateZone) { m_updateZone = updateZone; }
    DWORD GetTtl() const { return m_ttl; }
    void SetTtl(DWORD ttl) { m_ttl = ttl; }

    // The protocol engine: its response code, error and negotiated package
    // of the last update stay readable until the next one.
    CDnsUpdate& GetUpdateClient() { return m_client; }
    const CDnsUpdate& GetUpdateClient() const { return m_client; }

protected:
    void ListFields(IFieldWalker& fields) override;

private:
    const CDnsAccount* GetDnsAccount() const;
    // The last error of a failed update.
    DWORD FailureError() const;

    std::uint32_t m_ttl = kDefaultTtl;
    bool m_updateZone = false;
    std::wstring m_zone;
    std::wstring m_hostNames;
    CDnsUpdate m_client;
};
