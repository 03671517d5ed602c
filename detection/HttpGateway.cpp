/*
 * Reads a router's status page over HTTP to find the external address. The settings are held under
 * m_settingsLock, except the device name, which lives in the base class through SetDevice and
 * GetDevice. Detect takes a snapshot of the settings, builds the URL and header, hands them to
 * CWebDetection and stores the outcome with SetResult. Loading and saving both go through
 * ListFields, where the kind of field walker decides whether values are read or written.
 */
#include "detection/HttpGateway.h"

#include "config/FileFields.h"
#include "config/FieldWalker.h"
#include "config/RegistryFields.h"
#include "core/resource.h"
#include "detection/ConnectionEngine.h"
#include "detection/Connections.h"
#include "detection/Connectoid.h"
#include "detection/DetectionRules.h"
#include "detection/RouterPageRequest.h"
#include "detection/WebDetection.h"
#include "util/Resources.h"

CHttpGateway::CHttpGateway(CConnectoid* owner) : CGateway(kHttp, owner) {}

CHttpGateway::Settings CHttpGateway::GetSettings() const
{
    std::lock_guard guard(m_settingsLock);
    Settings settings = m_settings;
    // The device name is taken from the base class each time, so the device field of m_settings is
    // not what is returned.
    settings.device = GetDevice();
    return settings;
}

void CHttpGateway::SetSettings(Settings settings)
{
    std::lock_guard guard(m_settingsLock);
    // SetDevice runs under the same lock so that GetSettings never sees a new device with old
    // settings.
    SetDevice(settings.device);
    m_settings = std::move(settings);
}

std::wstring CHttpGateway::RequestUrl(const Settings& settings)
{
    // A page stored without a scheme (typed or imported so) is an HTTP one.
    if (settings.clearTextAuth)
        return router_page::WithScheme(router_page::ClearTextUrl(settings.url, settings.login, settings.password));
    return router_page::WithScheme(settings.url);
}

std::wstring CHttpGateway::RequestHeader(const Settings& settings)
{
    if (settings.clearTextAuth)
        return {};
    return router_page::RequestHeader(settings.header, settings.login, settings.password);
}

void CHttpGateway::Detect(bool acceptPrivate, const std::wstring& exclusions)
{
    // Working from a snapshot means the lock is not held during the network fetch.
    const Settings settings = GetSettings();
    std::wstring address;
    const bool found = CWebDetection::Get().FetchAndExtract(RequestUrl(settings), RequestHeader(settings), exclusions,
                                                            acceptPrivate, address);
    SetResult(found, address);
}

bool CHttpGateway::IsLocal() const
{
    std::uint32_t address = 0;
    // A host that cannot be resolved counts as not local.
    return ResolveHost(GetAddressText(), address) && detection_rules::IsPrivate(address);
}

std::wstring CHttpGateway::GetAddressText() const
{
    std::lock_guard guard(m_settingsLock);
    return router_page::HostOf(m_settings.url);
}

std::wstring CHttpGateway::GetName() const
{
    std::wstring name = GetDevice();
    return name.empty() ? LoadResourceString(IDS_CUSTOM_DETECTION_SCRIPT) : name;
}

std::wstring CHttpGateway::GetDescription() const
{
    return LoadResourceString(IDS_HTTP_GATEWAY) + L" @ " + GetAddressText() + L"\n" + GetName();
}

// Both directions use the same field names in the same order. ClearTextAuth defaults to false.
void CHttpGateway::ListFields(IFieldWalker& fields, Settings& settings)
{
    fields.Text(L"URL", settings.url);
    fields.Text(L"Header", settings.header);
    fields.Integer(L"ID", settings.id);
    fields.Text(L"Login", settings.login);
    fields.Password(L"Password", settings.password);
    fields.Flag(L"ClearTextAuth", settings.clearTextAuth, false);
}

void CHttpGateway::LoadFromRegistry()
{
    CGateway::LoadFromRegistry();
    Settings settings = GetSettings();
    CRegistryFields fields(FieldDirection::Load);
    ListFields(fields, settings);
    SetSettings(std::move(settings));
}

bool CHttpGateway::SaveToRegistry() const
{
    Settings settings = GetSettings();
    CRegistryFields fields(FieldDirection::Save);
    ListFields(fields, settings);
    return CGateway::SaveToRegistry() && fields.Saved();
}

void CHttpGateway::LoadFromFile(const CIniFile& file)
{
    CGateway::LoadFromFile(file);
    Settings settings = GetSettings();
    CFileFields fields(file);
    ListFields(fields, settings);
    SetSettings(std::move(settings));
}

void CHttpGateway::SaveToFile(CIniFile& file) const
{
    CGateway::SaveToFile(file);
    Settings settings = GetSettings();
    const CConnections* connections = GetOwner() ? GetOwner()->GetSet() : nullptr;
    // The walker is told whether the owning set's engine is in recover mode; this is false when
    // there is no owner or no set.
    CFileFields fields(file, connections && connections->GetEngine().IsRecover());
    ListFields(fields, settings);
}
