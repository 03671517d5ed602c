/*
 * Gets the external address from a router over SNMP. The host name, community and interface
 * description sit in one Settings value behind m_settingsLock. Every operation copies them with
 * GetSettings before it works. Each query opens a new session from CreateSnmpSession with
 * m_options. Initialize fills Device with the router's system name. Detect walks the address table
 * and passes the first acceptable address to SetResult. The settings are stored in the registry or
 * in an ini file, with the community kept as a password.
 */
#include "detection/SnmpGateway.h"

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "core/resource.h"
#include "detection/AdapterConnectoid.h"
#include "detection/DetectionRules.h"
#include "detection/SnmpAddressTable.h"
#include "detection/SnmpSessionFactory.h"
#include "util/Resources.h"

namespace {

constexpr wchar_t kHostNameValue[] = L"HostName";
constexpr wchar_t kCommunityValue[] = L"Community";
constexpr wchar_t kInterfaceValue[] = L"Interface";

}  // namespace

CSnmpGateway::CSnmpGateway(CAdapterConnectoid* owner) : CGateway(kSnmp, owner) {}

bool CSnmpGateway::Resolve(const std::wstring& host, std::uint32_t& address)
{
    // Only a text that can be a host name is looked up.
    if (host.size() > 253 ||
        host.find_first_not_of(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._") != std::wstring::npos)
        return false;
    return ResolveHost(host, address);
}

bool CSnmpGateway::ResolvesHost(const std::wstring& host)
{
    // Only the result of the resolution matters here. The address itself is thrown away.
    std::uint32_t address = 0;
    return Resolve(host, address);
}

CSnmpGateway::Settings CSnmpGateway::GetSettings() const
{
    // The copy is made while the lock is held, so a caller never sees a half-changed Settings.
    std::lock_guard guard(m_settingsLock);
    return m_settings;
}

void CSnmpGateway::SetSettings(Settings settings)
{
    std::lock_guard guard(m_settingsLock);
    m_settings = std::move(settings);
}

void CSnmpGateway::SetHostName(std::wstring host)
{
    std::lock_guard guard(m_settingsLock);
    m_settings.hostName = std::move(host);
}

void CSnmpGateway::SetCommunity(std::wstring community)
{
    std::lock_guard guard(m_settingsLock);
    m_settings.community = std::move(community);
}

void CSnmpGateway::SetInterface(std::wstring description)
{
    std::lock_guard guard(m_settingsLock);
    m_settings.interfaceDescription = std::move(description);
}

bool CSnmpGateway::IsLocal() const
{
    std::uint32_t address = 0;
    // A host that does not resolve counts as not local.
    return Resolve(GetHostName(), address) && detection_rules::IsPrivate(address);
}

std::unique_ptr<CSnmpSession> CSnmpGateway::OpenSession(const std::wstring& host,
                                                        const std::wstring& community) const
{
    std::unique_ptr<CSnmpSession> session = CreateSnmpSession(m_options);
    // Returns null both when the factory gives no session and when Open fails, so callers check
    // only one thing.
    if (!session || !session->Open(host, community))
        return nullptr;
    return session;
}

bool CSnmpGateway::Initialize()
{
    // A device name that is already known, for example one loaded with the settings, makes the
    // router query unnecessary.
    if (!GetDevice().empty())
        return true;
    const Settings settings = GetSettings();
    std::unique_ptr<CSnmpSession> session = OpenSession(settings.hostName, settings.community);
    std::wstring name;
    // The session is opened, but the name cannot be read: this also fails, and Device stays empty.
    if (!session || !CSnmpAddressTable::ReadSysName(*session, name))
        return false;
    SetDevice(std::move(name));
    return true;
}

bool CSnmpGateway::WalkAddresses(std::vector<std::wstring>& addresses) const
{
    const Settings settings = GetSettings();
    std::unique_ptr<CSnmpSession> session = OpenSession(settings.hostName, settings.community);
    if (!session)
        return false;
    // An empty interfaceDescription returns the addresses of every interface.
    addresses = CSnmpAddressTable::WalkAddresses(*session, settings.interfaceDescription);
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
    // A failed session and an empty walk both give an empty address, which SetResult receives as a
    // failure.
    const std::wstring address =
        WalkAddresses(addresses) ? CSnmpAddressTable::FirstAcceptable(addresses, acceptPrivate, exclusions) : L"";
    SetResult(!address.empty(), address);
}

std::wstring CSnmpGateway::GetDescription() const
{
    // Gives the resource title, " @ ", the host, then the device name on a second line.
    return LoadResourceString(IDS_SNMP_GATEWAY) +  L" @ " + GetHostName() + L"\n" + GetDevice();
}

void CSnmpGateway::LoadFromRegistry()
{
    CGateway::LoadFromRegistry();
    Settings settings;
    settings.hostName = CRegistry::ReadString(kHostNameValue, L"");
    settings.community = CRegistry::ReadPassword(CRegSection::GetCurrentPath(), kCommunityValue);
    // A stored password that is empty or missing falls back to the plain-text value.
    if (settings.community.empty())  // stored in clear by an older version
        settings.community = CRegistry::ReadString(kCommunityValue, L"");
    settings.interfaceDescription = CRegistry::ReadString(kInterfaceValue, L"");
    SetSettings(std::move(settings));
}

bool CSnmpGateway::SaveToRegistry() const
{
    const Settings settings = GetSettings();
    bool ok = CGateway::SaveToRegistry();
    // Each write comes before "&& ok", so every value is still written after an earlier failure,
    // and the result reports whether all of them succeeded.
    ok = CRegistry::WriteString(kHostNameValue, settings.hostName) && ok;
    // The community is the router's password: kept encrypted like the others.
    ok = CRegistry::WritePassword(CRegSection::GetCurrentPath(), kCommunityValue, settings.community) && ok;
    return CRegistry::WriteString(kInterfaceValue, settings.interfaceDescription) && ok;
}

void CSnmpGateway::LoadFromFile(const CIniFile& file)
{
    CGateway::LoadFromFile(file);
    Settings settings;
    settings.hostName = file.GetString(kHostNameValue);
    settings.community = file.GetPassword(kCommunityValue);
    // Uses the same fallback as the registry: a plain-text Community is read when no password is
    // stored.
    if (settings.community.empty())
        settings.community = file.GetString(kCommunityValue);
    settings.interfaceDescription = file.GetString(kInterfaceValue);
    SetSettings(std::move(settings));
}

void CSnmpGateway::SaveToFile(CIniFile& file) const
{
    const Settings settings = GetSettings();
    CGateway::SaveToFile(file);
    file.SetString(kHostNameValue, settings.hostName);
    // No password is written for an empty community.
    if (!settings.community.empty())
        file.SetPassword(kCommunityValue, settings.community);
    file.SetString(kInterfaceValue, settings.interfaceDescription);
}
