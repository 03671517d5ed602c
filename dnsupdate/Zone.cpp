#include "dnsupdate/Zone.h"

#include "config/IniFile.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsResponseText.h"
#include "dnsupdate/ZoneUpdateMessage.h"

using namespace item_rules;

namespace {

constexpr wchar_t kTtl[] = L"TTL";
constexpr wchar_t kUpdateZone[] = L"UpdateZone";
constexpr wchar_t kZone[] = L"Zone";
constexpr wchar_t kHostNames[] = L"HostNames";
constexpr wchar_t kAlternateIp[] = L"AlternateIP";
constexpr wchar_t kOfflineIp[] = L"OfflineIP";

constexpr DWORD kLastResponseCodeError = 9499;

}  // namespace

CZone::CZone(CItem* parent, std::wstring name) : CData(parent, std::move(name), kImage) {}

CZone::~CZone()
{
    StopWorker();  // the worker uses m_client
}

const CDnsAccount* CZone::GetDnsAccount() const
{
    return dynamic_cast<const CDnsAccount*>(GetParent());
}

std::wstring CZone::GetErrorText() const
{
    const DWORD error = GetLastError();
    if (error > kResponseCodeBase && error <= kLastResponseCodeError)
        return GetDnsResponseText(static_cast<int>(error - kResponseCodeBase));
    return CData::GetErrorText();
}

void CZone::Cancel()
{
    CData::Cancel();
    if (IsCancelRequested())
        m_client.Cancel();  // ends a pending connect, send or receive at once
}

bool CZone::StartUpdate()
{
    // A cancel left over from the last update must not end this one; one
    // that came while it was queued must.
    if (!IsCancelRequested())
        m_client.ResetCancel();
    return CData::StartUpdate();
}

DWORD CZone::FailureError() const
{
    if (IsCancelRequested())
        return ERROR_CANCELLED;
    if (m_client.GetError() != 0)
        return m_client.GetError();
    if (m_client.GetResponseCode() != 0)
        return kResponseCodeBase + static_cast<DWORD>(m_client.GetResponseCode());
    return ERROR_INVALID_DATA;  // not reached: every failure of the client leaves a reason
}

int CZone::DoUpdate()
{
    const CDnsAccount* account = GetDnsAccount();
    // A mistyped alternate or offline address is never sent.
    const std::optional<uint32_t> address = zone_update::ParseAddress(GetNewAddress());
    if (!address) {
        SetLastError(ERROR_INVALID_DATA);
        PostResult(kInvalidAddress);
        return 0;
    }
    if (!account || account->GetPort() == 0 || account->GetPort() > 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        PostResult(kConnectionFailed);
        return 0;
    }

    m_client.SetSecurity(account->GetMethod(), account->GetLogin(), account->GetPassword());
    if (!m_client.Connect(account->GetServer(), static_cast<uint16_t>(account->GetPort()))) {
        SetLastError(IsCancelRequested() ? ERROR_CANCELLED : m_client.GetError());
        m_client.Close();
        PostResult(IsCancelRequested() ? kCancelled : kConnectionFailed);
        return 0;
    }
    if (IsCancelRequested()) {
        m_client.Close();
        SetLastError(ERROR_CANCELLED);
        PostResult(kCancelled);
        return 0;
    }

    const bool updated = m_client.UpdateZone(m_zone, m_hostNames, m_updateZone, *address, m_ttl);
    int result = kUpToDate;
    if (updated) {
        SetLastError(0);
    } else {
        SetLastError(FailureError());
        result = IsCancelRequested() ? kCancelled : kUpdateFailed;
    }
    m_client.Close();
    PostResult(result);
    return 0;
}

void CZone::LoadFromRegistry()
{
    CData::LoadFromRegistry();
    m_ttl = CRegistry::ReadNumber(kTtl, kDefaultTtl);
    m_updateZone = CRegistry::ReadNumber(kUpdateZone, 0) != 0;
    m_zone = CRegistry::ReadString(kZone, L"");
    m_hostNames = CRegistry::ReadString(kHostNames, L"");
    GetAddressSettings().alternateAddress = CRegistry::ReadString(kAlternateIp, L"");
    GetAddressSettings().offlineAddress = CRegistry::ReadString(kOfflineIp, L"");
}

bool CZone::SaveToRegistry() const
{
    bool ok = CData::SaveToRegistry();
    ok &= CRegistry::WriteNumber(kTtl, m_ttl);
    ok &= CRegistry::WriteNumber(kUpdateZone, m_updateZone ? 1 : 0);
    ok &= CRegistry::WriteString(kZone, m_zone);
    ok &= CRegistry::WriteString(kHostNames, m_hostNames);
    const AddressSettings& addresses = GetAddressSettings();
    ok &= CRegistry::WriteString(kAlternateIp, addresses.alternateAddress);
    ok &= CRegistry::WriteString(kOfflineIp, addresses.offlineAddress);
    return ok;
}

void CZone::LoadFromFile(const CIniFile& file)
{
    CData::LoadFromFile(file);
    m_ttl = static_cast<DWORD>(file.GetInteger(kTtl, static_cast<int>(kDefaultTtl)));
    m_updateZone = file.GetInteger(kUpdateZone, 0) != 0;
    m_zone = file.GetString(kZone, L"");
    m_hostNames = file.GetString(kHostNames, L"");
    GetAddressSettings().alternateAddress = file.GetString(kAlternateIp, L"");
    GetAddressSettings().offlineAddress = file.GetString(kOfflineIp, L"");
}

void CZone::SaveToFile(CIniFile& file) const
{
    CData::SaveToFile(file);
    file.SetInteger(kTtl, static_cast<int>(m_ttl));
    file.SetInteger(kUpdateZone, m_updateZone ? 1 : 0);
    file.SetString(kZone, m_zone);
    file.SetString(kHostNames, m_hostNames);
    const AddressSettings& addresses = GetAddressSettings();
    file.SetString(kAlternateIp, addresses.alternateAddress);
    file.SetString(kOfflineIp, addresses.offlineAddress);
}

void CZone::WriteBinary(CMemoryArchive& archive) const
{
    CData::WriteBinary(archive);
    archive.WriteString(m_zone);
    archive.WriteString(m_hostNames);
    archive.WriteInt32(m_updateZone ? 1 : 0);
    archive.WriteInt32(static_cast<int32_t>(m_ttl));
    const AddressSettings& addresses = GetAddressSettings();
    archive.WriteString(addresses.alternateAddress);
    archive.WriteString(addresses.offlineAddress);
}

void CZone::ReadBinary(CMemoryArchive& archive)
{
    CData::ReadBinary(archive);
    m_zone = archive.ReadString();
    m_hostNames = archive.ReadString();
    m_updateZone = archive.ReadInt32() != 0;
    m_ttl = static_cast<DWORD>(archive.ReadInt32());
    GetAddressSettings().alternateAddress = archive.ReadString();
    GetAddressSettings().offlineAddress = archive.ReadString();
}
