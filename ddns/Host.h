#pragma once
// A name kept pointing at this computer through a dynamic DNS service: the
// host name inside one of the service's domains (or the user's own
// domain), its mode (dynamic or static, choosing the service's request and
// parameters), its ports and its own values of the service's user
// settings. It computes the plug-in variables of its requests.
//
// The account makes a CHttpHost or a CWsHost by the service's transport;
// this class holds what they share.
//
// Storage (besides the CData values): "HostName", "Domain", "AlternateIP",
// "OfflineIP", "Dynamic", "DefaultPort", "AlternatePort", "OfflinePort";
// the user settings of the current mode below "Parameters" (a "number" or
// "boolean" as a number, the others as text).

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "config/Data.h"
#include "ddns/Parameter.h"
#include "ddns/RequestValues.h"

class CDdnsAccount;
class CDdnsService;
class IDdnsEnvironment;

class CHost : public CData, public IRequestValues {
public:
    static constexpr int kImage = 3;
    // Shown for a host in a service domain whose host name is empty.
    static constexpr unsigned kNotConfiguredId = 271;

    CHost(CDdnsAccount* parent, std::wstring name);

    CDdnsAccount* GetDdnsAccount() const;
    CDdnsService* GetService() const;
    IDdnsEnvironment* GetEnvironment() const;

    // Takes the service's user settings with their defaults (a new host).
    virtual void CopyServiceSettings();
    // The path of the last answer the service gave; empty when none is kept.
    virtual std::wstring GetResponseFilePath() const { return {}; }

    // IRequestValues.
    bool ResolveVariable(int kind, PasswordTransform transform, std::wstring& value) override;
    bool GetSettingValue(std::wstring_view name, std::wstring& value) override;
    // A parameter of the host's mode that applies to its state, by name
    // (letter case ignored); `secret` tells that the value must not be shown.
    bool FindParameterValue(std::wstring_view name, std::wstring& value, bool& secret);

    // Fits the stored name and domain to the service's domains (after loading).
    void NormalizeDomain();

    std::wstring GetTypeName() const override { return L"DDNS"; }
    // The full name: trimmed host name and domain (the service's default
    // domain when the host has none).
    std::wstring GetDisplayName() const override;

    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;
    void ReadBinary(CMemoryArchive& archive) override;
    void WriteBinary(CMemoryArchive& archive) const override;
    // With "ResolveHostNames", a host loaded from the registry first takes
    // the address its name resolves to as the last published one. The
    // look-up may block, so the worker makes it (IsAlreadyPublished).
    bool PrepareUpdate(std::wstring_view detectedAddress, bool force) override;

    const std::wstring& GetHostName() const { return m_hostName; }
    void SetHostName(std::wstring name) { m_hostName = std::move(name); }
    const std::wstring& GetDomain() const { return m_domain; }
    void SetDomain(std::wstring domain) { m_domain = std::move(domain); }
    bool IsDynamic() const { return m_dynamic; }
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }
    bool IsSelectable() const { return m_selectable; }
    bool IsOwnDomain() const { return m_ownDomain; }
    // The flags of the domain entry the user chose in a sheet.
    void SetDomainFlags(bool ownDomain, bool selectable)
    {
        m_ownDomain = ownDomain;
        m_selectable = selectable;
    }
    // The user settings of the current mode.
    std::vector<CParameter>& GetSettings() { return m_dynamic ? m_dynamicSettings : m_staticSettings; }
    const std::vector<CParameter>& GetSettings() const { return m_dynamic ? m_dynamicSettings : m_staticSettings; }
    // The user settings of one mode.
    std::vector<CParameter>& GetSettings(bool dynamic) { return dynamic ? m_dynamicSettings : m_staticSettings; }
    const std::wstring& GetChallenge() const { return m_challenge; }
    bool IsResolvePending() const { return m_resolvePending.load(); }

protected:
    void ListFields(IFieldWalker& fields) override;
    // The worker's first step: makes the look-up PrepareUpdate left to it;
    // true when the name already points at the address to publish, so that
    // no request is needed.
    bool IsAlreadyPublished();
    void SetChallengeValues(std::wstring challenge, std::wstring time, std::wstring signature);
    void SetChallenge(std::wstring challenge) { m_challenge = std::move(challenge); }

private:
    std::wstring DomainOrDefault() const;
    std::wstring PasswordText(PasswordTransform transform) const;
    std::wstring Md5Password() const;
    void LoadSettings(const std::wstring& keyPath);
    bool SaveSettings() const;

    std::wstring m_hostName;
    std::wstring m_domain;
    bool m_dynamic = true;
    bool m_selectable = false;
    bool m_ownDomain = false;
    std::atomic<bool> m_resolvePending{false};
    // What the worker needs to decide after its look-up, set by
    // PrepareUpdate before the worker starts.
    struct ResolveCheck {
        bool active = false;
        bool force = false;
        int previousStatus = 0;
    } m_resolveCheck;
    // The address the name resolved to, written by the worker; the next
    // PrepareUpdate takes it as the last published address unless the
    // update published another one.
    std::wstring m_resolvedAddress;
    std::wstring m_timeValue;
    std::wstring m_signature;
    std::wstring m_challenge;
    std::vector<CParameter> m_dynamicSettings;
    std::vector<CParameter> m_staticSettings;
};
