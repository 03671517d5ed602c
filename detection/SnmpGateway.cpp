#include "detection/SnmpGateway.h"

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "core/resource.h"
#include "detection/AdapterConnectoid.h"
#include "detection/DetectionRules.h"
#include "detection/SnmpAddressTable.h"
#include "detection/SnmpSessionFactory.h"
#include "net/SyncSocket.h"
#include "util/Resources.h"

namespace {

constexpr wchar_t kHostNameValue[] = L"HostName";
constexpr wchar_t kCommunityValue[] = L"Community";
constexpr wchar_t kInterfaceValue[] = L"Interface";

}  // namespace

CSnmpGateway::CSnmpGateway(CAdapterConnectoid* owner) : CGateway(kSnmp, owner) {}

bool CSnmpGateway::Resolve(const std::wstring& host, std::uint32_t& address)
{
    if (host.empty() || host.size() > 253 ||
        host.find_first_not_of(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._") != std::wstring::npos)
        return false;
    in_addr resolved{};
    if (!CSyncSocket::ResolveAddress(host, resolved))
        return false;
    address = ntohl(resolved.s_addr);
    return true;
}

bool CSnmpGateway::ResolvesHost(const std::wstring& host)
{
    std::uint32_t address = 0;
    return Resolve(host, address);
}

bool CSnmpGateway::IsLocal() const
{
    std::uint32_t address = 0;
    return Resolve(m_hostName, address) && detection_rules::IsPrivate(address);
}

std::unique_ptr<CSnmpSession> CSnmpGateway::OpenSession(const std::wstring& host,
                                                        const std::wstring& community) const
{
    std::unique_ptr<CSnmpSession> session = CreateSnmpSession(m_options);
    if (!session || !session->Open(host, community))
        return nullptr;
    return session;
}

bool CSnmpGateway::Initialize()
{
    std::unique_ptr<CSnmpSession> session = OpenSession(m_hostName, m_community);
    std::wstring name;
    if (!session || !CSnmpAddressTable::ReadSysName(*session, name))
        return false;
    SetDevice(std::move(name));
    return true;
}

bool CSnmpGateway::WalkAddresses(std::vector<std::wstring>& addresses) const
{
    std::unique_ptr<CSnmpSession> session = OpenSession(m_hostName, m_community);
    if (!session)
        return false;
    addresses = CSnmpAddressTable::WalkAddresses(*session, m_interface);
    return true;
}

bool CSnmpGateway::ListInterfaces(const std::wstring& host, const std::wstring& community,
                                  std::vector<std::wstring>& descriptions) const
{
    std::unique_ptr<CSnmpSession> session = OpenSession(host, community);
    if (!session)
        return false;
    descriptions = CSnmpAddressTable::ListInterfaces(*session);
    return true;
}

void CSnmpGateway::Detect(bool acceptPrivate, const std::wstring& exclusions)
{
    std::vector<std::wstring> addresses;
    if (WalkAddresses(addresses)) {
        for (const std::wstring& address : addresses) {
            if (detection_rules::IsAcceptable(address, acceptPrivate, exclusions)) {
                SetResult(true, address);
                return;
            }
        }
    }
    SetResult(false, {});
}

std::wstring CSnmpGateway::GetDescription() const
{
    return LoadResourceString(IDS_SNMP_GATEWAY) + L" @ " + m_hostName + L"\n" + GetDevice();
}

void CSnmpGateway::LoadFromRegistry()
{
    CGateway::LoadFromRegistry();
    m_hostName = CRegistry::ReadString(kHostNameValue, L"");
    m_community = CRegistry::ReadPassword(CRegSection::GetCurrentPath(), kCommunityValue);
    if (m_community.empty())  // stored in clear by an older version
        m_community = CRegistry::ReadString(kCommunityValue, L"");
    m_interface = CRegistry::ReadString(kInterfaceValue, L"");
}

bool CSnmpGateway::SaveToRegistry() const
{
    bool ok = CGateway::SaveToRegistry();
    ok = CRegistry::WriteString(kHostNameValue, m_hostName) && ok;
    // The community is the router's password: kept encrypted like the others.
    ok = CRegistry::WritePassword(CRegSection::GetCurrentPath(), kCommunityValue, m_community) && ok;
    return CRegistry::WriteString(kInterfaceValue, m_interface) && ok;
}

void CSnmpGateway::LoadFromFile(const CIniFile& file)
{
    CGateway::LoadFromFile(file);
    m_hostName = file.GetString(kHostNameValue);
    m_community = file.GetPassword(kCommunityValue);
    if (m_community.empty())
        m_community = file.GetString(kCommunityValue);
    m_interface = file.GetString(kInterfaceValue);
}

void CSnmpGateway::SaveToFile(CIniFile& file) const
{
    CGateway::SaveToFile(file);
    file.SetString(kHostNameValue, m_hostName);
    if (!m_community.empty())
        file.SetPassword(kCommunityValue, m_community);
    file.SetString(kInterfaceValue, m_interface);
}
