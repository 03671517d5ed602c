/*
 * Implements one host of a dynamic DNS account: its names, its own copies of the service's user
 * settings, the values of request variables, and its storage. CopyServiceSettings copies the
 * settings of the dynamic and static parameter lists into two vectors, and GetSettings supplies
 * the copy the storage paths use after the base class's fields. Before an update, PrepareUpdate
 * records in m_resolveCheck whether the worker should resolve the host's name. IsAlreadyPublished
 * then looks the name up and skips the request when no update is needed for the address found.
 */
#include "ddns/Host.h"

#include <ws2tcpip.h>

#include <stdexcept>

#include "config/FieldWalker.h"
#include "config/IniFile.h"
#include "config/ItemServices.h"
#include "config/MemoryArchive.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "ddns/DdnsAccount.h"
#include "ddns/DdnsEnvironment.h"
#include "ddns/DdnsService.h"
#include "ddns/HostRules.h"
#include "ddns/RequestUrl.h"
#include "util/Ansi.h"
#include "util/FormatText.h"
#include "util/Md5.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "util/Sha2.h"

namespace {

constexpr wchar_t kHostNameValue[] = L"HostName";
constexpr wchar_t kDomainValue[] = L"Domain";
constexpr wchar_t kAlternateIp[] = L"AlternateIP";
constexpr wchar_t kOfflineIp[] = L"OfflineIP";
constexpr wchar_t kDynamic[] = L"Dynamic";
constexpr wchar_t kDefaultPort[] = L"DefaultPort";
constexpr wchar_t kAlternatePort[] = L"AlternatePort";
constexpr wchar_t kOfflinePort[] = L"OfflinePort";
constexpr wchar_t kParameters[] = L"Parameters";

// How a user setting is stored: "number" and "boolean" as numbers.
bool IsNumberSetting(const CParameter& setting)
{
    return setting.GetKind() == param_kind::kNumber || setting.GetKind() == param_kind::kBoolean;
}

DWORD SettingNumber(const CParameter& setting)
{
    if (setting.GetKind() == param_kind::kBoolean)
        return !setting.items.empty() && setting.value == setting.items.front() ? 1 : 0;
    // Other kinds use the leading integer of the text; a negative number comes out as its 32-bit
    // DWORD pattern.
    return static_cast<DWORD>(ReadLeadingInt(setting.value));
}

void SetSettingNumber(CParameter& setting, DWORD number)
{
    if (setting.GetKind() == param_kind::kBoolean) {
        // A boolean needs two items to take a number: nonzero picks the first item and zero the
        // second. With fewer items, the value is left as it is.
        if (setting.items.size() >= 2)
            setting.value = number != 0 ? setting.items[0] : setting.items[1];
    } else {
        // The cast through int32_t turns 0xFFFFFFFF back into "-1", which undoes the cast in
        // SettingNumber.
        setting.value = std::to_wstring(static_cast<int32_t>(number));
    }
}

template <typename Digest>
std::wstring Hex(const Digest& digest)
{
    return ToLowerHexW(digest);
}

}  // namespace

CHost::CHost(CDdnsAccount* parent, std::wstring name) : CData(parent, std::move(name), kImage) {}

CDdnsAccount* CHost::GetDdnsAccount() const
{
    return static_cast<CDdnsAccount*>(GetParent());
}

CDdnsService* CHost::GetService() const
{
    const CDdnsAccount* account = GetDdnsAccount();
    return account ? account->GetService() : nullptr;
}

IDdnsEnvironment* CHost::GetEnvironment() const
{
    const CDdnsService* service = GetService();
    return service ? service->GetEnvironment() : nullptr;
}

void CHost::CopyServiceSettings()
{
    const CDdnsService* service = GetService();
    // Without a service, both copies stay as they are.
    if (!service)
        return;
    auto copy = [](const std::vector<CParameter>& from, std::vector<CParameter>& to) {
        // Each list replaces its previous copy and keeps only the parameters that are user
        // settings.
        to.clear();
        for (const CParameter& parameter : from)
            if (parameter.IsSetting())
                to.push_back(parameter);
    };
    copy(service->GetDefinition().GetParameters(true), m_dynamicSettings);
    copy(service->GetDefinition().GetParameters(false), m_staticSettings);
}

// ---- Names ----

std::wstring CHost::DomainOrDefault() const
{
    // An empty domain means the service's default domain; without a service, the result is empty.
    if (!m_domain.empty())
        return m_domain;
    const CDdnsService* service = GetService();
    return service ? service->GetDefinition().defaultDomain : std::wstring();
}

std::wstring CHost::GetDisplayName() const
{
    // The display name uses the trimmed host name, while the request variables use m_hostName as
    // stored.
    return host_rules::JoinName(host_rules::TrimHostName(m_hostName), DomainOrDefault());
}

void CHost::NormalizeDomain()
{
    const CDdnsService* service = GetService();
    if (!service)
        return;
    const CServiceDefinition& definition = service->GetDefinition();
    host_rules::DomainFit fit = host_rules::FitDomain(m_hostName, m_domain, definition.domains,
                                                      definition.defaultDomain, LoadResourceString(kNotConfiguredId));
    m_hostName = std::move(fit.hostName);
    m_domain = std::move(fit.domain);
    m_ownDomain = fit.ownDomain;
    m_selectable = fit.selectable;
    // m_dynamic changes only when the fit knows the domain's mode; otherwise the stored choice
    // stays.
    if (fit.dynamicKnown)
        m_dynamic = fit.dynamic;
}

// ---- Variables ----

std::wstring CHost::Md5Password() const
{
    const CDdnsAccount* account = GetDdnsAccount();
    // The inner hash is the lowercase hex MD5 of the password's ANSI bytes.
    const std::string inner = ToLowerHex(CMd5::Hash(AsBytes(ToAnsi(account ? account->GetPassword() : L""))));
    // The result is md5(hex(md5(password)) + "." + challenge) in lowercase hex, so it depends on
    // the challenge set by SetChallengeValues.
    return Hex(CMd5::Hash(AsBytes(inner + "." + ToAnsi(m_challenge))));
}

std::wstring CHost::PasswordText(PasswordTransform transform) const
{
    const CDdnsAccount* account = GetDdnsAccount();
    // Without an account, the password is empty and every transform works on empty text.
    const std::wstring password = account ? account->GetPassword() : std::wstring();
    // Hashes are taken over the ANSI bytes of the password, not its UTF-16 text; Plain returns the
    // wide text unchanged.
    const std::string bytes = ToAnsi(password);
    switch (transform) {
    case PasswordTransform::Plain:
        return password;
    case PasswordTransform::Md5:
        return Hex(CMd5::Hash(AsBytes(bytes)));
    case PasswordTransform::Sha256:
        return Hex(CSha256::Hash(AsBytes(bytes)));
    case PasswordTransform::Sha384:
        return Hex(CSha384::Hash(AsBytes(bytes)));
    case PasswordTransform::Sha512:
        return Hex(CSha512::Hash(AsBytes(bytes)));
    case PasswordTransform::GnuDip:
        return Md5Password();
    }
    // Reached only with a value outside the enumeration, which then gives the plain password.
    return password;
}

bool CHost::ResolveVariable(int kind, PasswordTransform transform, std::wstring& value)
{
    using namespace param_kind;
    const IDdnsEnvironment* environment = GetEnvironment();
    const CDdnsAccount* account = GetDdnsAccount();
    // The domain with its default is used only for kDnsName. kDomain and the domain parts use
    // m_domain as stored, which may be empty.
    const std::wstring domain = DomainOrDefault();
    switch (kind) {
    case kUserAgent:
        value = environment ? environment->GetUserAgent() : std::wstring();
        return true;
    case kLogin:
        value = account ? account->GetLogin() : std::wstring();
        return true;
    case kPassword:
        value = PasswordText(transform);
        return true;
    case kHostName:
        value = m_hostName;
        return true;
    case kDnsName:
        value = host_rules::JoinName(m_hostName, domain);
        return true;
    case kDomain:
        value = m_domain;
        return true;
    case kSubdomain:
        value = host_rules::Subdomain(m_domain);
        return true;
    case kTld:
        value = host_rules::Tld(m_domain);
        return true;
    case kGtld:
        value = host_rules::Gtld(m_domain);
        return true;
    case kOwnDomain:
        value = m_ownDomain ? L"1" : L"0";
        return true;
    case kOnline:
        value = IsOnline() ? L"1" : L"0";
        return true;
    case kState:
        value = IsOnline() ? L"online" : L"offline";
        return true;
    case kConnection:
        value = GetBinding().bound1;
        return true;
    case kLastIp:
        // A resolved address, set by IsAlreadyPublished and kept until the next PrepareUpdate,
        // comes before the last address that was updated.
        value = m_resolvedAddress.empty() ? GetLastUpdatedAddress() : m_resolvedAddress;
        return true;
    case kIpAddress:
        value = GetNewAddress();
        return true;
    case kPort:
        value = GetPortText();
        return true;
    case kAddressAndPort:
        value = GetNewAddress();
        if (!GetPortText().empty())
            value += L":" + GetPortText();
        return true;
    case kChallenge:
        value = m_challenge;
        return true;
    case kTimeGen:
        value = m_timeValue;
        return true;
    case kPasswordHash:
        value = PasswordText(PasswordTransform::Md5);
        return true;
    case kMd5Password:
        value = Md5Password();
        return true;
    case kSign:
        value = m_signature;
        return true;
    case kTick:
        // Milliseconds since the system started.
        value = std::to_wstring(GetTickCount64());
        return true;
    case kUptime:
        value = environment ? environment->GetUptimeText() : L"n/a";
        return true;
    case kLogUser:
        // The user name comes from the connection in use; with no connection in use, or no
        // environment, it is empty.
        value = environment && !GetConnectionInUse().empty()
                    ? environment->GetConnectionUserName(GetConnectionInUse())
                    : std::wstring();
        return true;
    default:
        // False tells the caller that the kind is none of these variables, and value is left
        // unchanged.
        return false;
    }
}

bool CHost::GetSettingValue(std::wstring_view name, std::wstring& value)
{
    for (const CParameter& setting : GetSettings()) {
        if (!EqualsNoCase(setting.name, name))
            continue;
        value = setting.value;
        size_t length = 0;
        // A value that begins with "%" followed by a variable name is replaced by that variable's
        // value, always with the plain password. A variable ResolveVariable does not know keeps
        // its text.
        if (!value.empty() && value[0] == L'%')
            if (const int kind = CParameter::MatchVariable(std::wstring_view(value).substr(1), length))
                ResolveVariable(kind, PasswordTransform::Plain, value);
        return true;
    }
    return false;
}

bool CHost::FindParameterValue(std::wstring_view name, std::wstring& value, bool& secret)
{
    const CDdnsService* service = GetService();
    if (!service)
        return false;
    // Only parameters of the host's current mode that apply to its online state are searched. The
    // first one with the name (letter case ignored) decides, and secret tells the caller to hide
    // its value.
    for (const CParameter& parameter : service->GetDefinition().GetParameters(m_dynamic)) {
        if (!parameter.AppliesTo(IsOnline()) || !EqualsNoCase(parameter.name, name))
            continue;
        secret = host_rules::IsSecretParameter(parameter);
        return GetParameterValue(parameter, *this, value);
    }
    return false;
}

void CHost::SetChallengeValues(std::wstring challenge, std::wstring time, std::wstring signature)
{
    m_challenge = std::move(challenge);
    m_timeValue = std::move(time);
    m_signature = std::move(signature);
}

// ---- Storage ----

void CHost::LoadSettings(const std::wstring& keyPath)
{
    // Each setting keeps its current value as the default when the key holds none.
    for (CParameter& setting : GetSettings()) {
        if (IsNumberSetting(setting))
            SetSettingNumber(setting, CRegistry::ReadNumber(keyPath, setting.name, SettingNumber(setting)));
        else
            setting.value = CRegistry::ReadString(keyPath, setting.name, setting.value);
    }
}

bool CHost::SaveSettings() const
{
    // Settings are written to the Parameters sub-key of the current section, the same key
    // LoadFromRegistry reads them from.
    const std::wstring keyPath = CRegSection::GetCurrentPath() + L'\\' + kParameters;
    bool ok = true;
    for (const CParameter& setting : GetSettings()) {
        if (IsNumberSetting(setting))
            ok &= CRegistry::WriteNumber(keyPath, setting.name, SettingNumber(setting));
        else
            ok &= CRegistry::WriteString(keyPath, setting.name, setting.value);
    }
    return ok;
}

void CHost::ListFields(IFieldWalker& fields)
{
    CData::ListFields(fields);
    item_rules::AddressSettings& addresses = GetAddressSettings();
    fields.Text(kHostNameValue, m_hostName);
    fields.Text(kDomainValue, m_domain);
    fields.Text(kAlternateIp, addresses.alternateAddress);
    fields.Text(kOfflineIp, addresses.offlineAddress);
    // Dynamic is stored as a flag next to the address fields the base class's settings hold.
    fields.Flag(kDynamic, m_dynamic, true);
    fields.Number(kDefaultPort, addresses.defaultPort);
    fields.Number(kAlternatePort, addresses.alternatePort);
    fields.Number(kOfflinePort, addresses.offlinePort);
}

void CHost::LoadFromRegistry()
{
    CData::LoadFromRegistry();
    // The domain is fitted after the base fields are read and before the settings; ReadBinary and
    // LoadFromFile keep the same order.
    NormalizeDomain();
    LoadSettings(CRegSection::GetCurrentPath() + L'\\' + kParameters);
    // A loaded host asks for its name to be resolved at its next update, if resolving is enabled
    // then.
    m_resolvePending = true;
}

bool CHost::SaveToRegistry() const
{
    const bool ok = CData::SaveToRegistry();
    // Settings are saved even when the base save failed; either failure gives false.
    return SaveSettings() && ok;
}

void CHost::LoadFromFile(const CIniFile& file)
{
    CData::LoadFromFile(file);
    NormalizeDomain();
    // Settings are read inside the Parameters section for as long as this object lives.
    CFileSection section(kParameters);
    for (CParameter& setting : GetSettings()) {
        if (IsNumberSetting(setting))
            SetSettingNumber(setting, static_cast<DWORD>(file.GetInteger(setting.name,
                                                                         static_cast<int>(SettingNumber(setting)))));
        else
            setting.value = file.GetString(setting.name, setting.value);
    }
}

void CHost::SaveToFile(CIniFile& file) const
{
    CData::SaveToFile(file);
    // No Parameters section is written for a host without settings.
    if (GetSettings().empty())
        return;
    CFileSection section(kParameters);
    for (const CParameter& setting : GetSettings()) {
        if (IsNumberSetting(setting))
            file.SetInteger(setting.name, static_cast<int>(SettingNumber(setting)));
        else
            file.SetString(setting.name, setting.value);
    }
}

void CHost::WriteBinary(CMemoryArchive& archive) const
{
    CData::WriteBinary(archive);
    for (const CParameter& setting : GetSettings()) {
        archive.WriteString(setting.name);
        // Each setting is written as name, kind and value. Numbers are written as 32-bit integers;
        // every other kind, booleans included, is written as text.
        archive.WriteInt32(setting.GetKind());
        if (setting.GetKind() == param_kind::kNumber)
            archive.WriteInt32(ReadLeadingInt(setting.value));
        else
            archive.WriteString(setting.value);
    }
}

void CHost::ReadBinary(CMemoryArchive& archive)
{
    CData::ReadBinary(archive);
    NormalizeDomain();
    for (CParameter& setting : GetSettings()) {
        // Name and kind must match the host's own list, in order. A mismatch throws, and the
        // settings read before it keep their new values.
        if (archive.ReadString() != setting.name || archive.ReadInt32() != setting.GetKind())
            throw std::runtime_error("a copied host's settings do not match its service");
        if (setting.GetKind() == param_kind::kNumber)
            setting.value = std::to_wstring(archive.ReadInt32());
        else
            setting.value = archive.ReadString();
    }
}

// ---- Update ----

bool CHost::PrepareUpdate(std::wstring_view detectedAddress, bool force)
{
    if (!m_resolvedAddress.empty()) {
        // A resolved address from the last run becomes the last updated address unless the host is
        // up to date; either way it is cleared so this run resolves afresh.
        if (GetStatus() != item_rules::kUpToDate)
            SetLastUpdatedAddress(m_resolvedAddress);
        m_resolvedAddress.clear();
    }
    const IDdnsEnvironment* environment = GetEnvironment();
    // The check is active only when a resolve is pending, an environment exists and resolving is
    // enabled. The force flag and the current status are kept for IsAlreadyPublished.
    m_resolveCheck = {m_resolvePending.load() && environment && environment->ResolveHostNames(), force, GetStatus()};
    // The worker decides whether the update is needed once it knows the
    // address the name resolves to.
    return CData::PrepareUpdate(detectedAddress, force || m_resolveCheck.active);
}

bool CHost::IsAlreadyPublished()
{
    if (!m_resolveCheck.active)
        return false;
    const std::wstring name = GetDisplayName();
    addrinfo hints{};
    // Only IPv4 is looked up, and only the first result is used.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // A failed lookup leaves m_resolvePending set, and the check falls back to the last updated
    // address.
    if (getaddrinfo(ToAnsi(name).c_str(), nullptr, &hints, &found) == 0 && found) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            m_resolvedAddress = FromAnsi(text);
        freeaddrinfo(found);
        m_resolvePending = false;  // else the next update looks again
    }
    const std::wstring& published = m_resolvedAddress.empty() ? GetLastUpdatedAddress() : m_resolvedAddress;
    // When NeedsUpdate finds that the new address still has to be sent, the request goes out
    // (false). Otherwise it is skipped, and the skip is logged in debug mode.
    if (item_rules::NeedsUpdate(GetNewAddress(), published, m_resolveCheck.previousStatus, m_resolveCheck.force))
        return false;
    CItemServices* services = GetServices();
    if (services && services->IsDebug())
        services->WriteLog(CItemServices::LogLevel::Debug,
                           FormatText(L"'%s': resolves to %s already, no request sent", name.c_str(),
                                      published.c_str()));
    return true;
}
