/*
 * Tracks a router's external address through UPnP. Initialize checks the discovery service, then
 * starts an asynchronous search for the stored UDN or for any gateway device, with this object as
 * the finder's callback. DeviceAdded records the device's name, UDN and presentation host under
 * m_infoLock. It then asks the device's WAN connection service for the external address and
 * subscribes to that service's events, after which StateVariableChanged and DeviceRemoved update
 * the result. Uninitialize cancels the search and drops the finder, and Suspend switches between
 * the two. The UDN also round-trips through the registry and INI files.
 */
#include "detection/UPnPGateway.h"

#include <algorithm>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "core/resource.h"
#include "detection/AdapterConnectoid.h"
#include "detection/ConnectionEngine.h"
#include "detection/Connections.h"
#include "detection/DetectionRules.h"
#include "detection/UPnPDescription.h"
#include "detection/UPnPHttp.h"
#include "util/FormatText.h"
#include "util/NoCase.h"
#include "util/Resources.h"
#include "util/Service.h"
#include "util/Utf.h"

namespace {

// The name under which the chosen device's UDN is saved, in the registry and in the INI file
// alike.
constexpr wchar_t kUdnValue[] = L"UDN";
constexpr wchar_t kOptionsKey[] = L"Options";
// A nonzero UseUDN under Options binds the search to the saved UDN instead of any gateway device.
constexpr wchar_t kUseUdnValue[] = L"UseUDN";
constexpr wchar_t kAddressVariable[] = L"ExternalIPAddress";
constexpr wchar_t kAction[] = L"GetExternalIPAddress";
// A device without a WAN connection service, and a service whose answer is
// not an address.
constexpr HRESULT kNoWanService = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
constexpr HRESULT kNotAnAddress = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

}  // namespace

CUPnPGateway::CUPnPGateway(CConnectoid* owner, UPnPFinderFactory finderFactory)
    : CGateway(kUPnP, owner), m_finderFactory(std::move(finderFactory))
{
}

CUPnPGateway::~CUPnPGateway() { Uninitialize(); }

std::wstring CUPnPGateway::GetUdn() const
{
    // m_infoLock guards m_udn and m_presentationHost, which the finder's callbacks write while the
    // interface reads them.
    std::lock_guard guard(m_infoLock);
    return m_udn;
}

void CUPnPGateway::SetUdn(std::wstring udn)
{
    std::lock_guard guard(m_infoLock);
    m_udn = std::move(udn);
}

void CUPnPGateway::SetPresentationHost(std::wstring host)
{
    std::lock_guard guard(m_infoLock);
    m_presentationHost = std::move(host);
}

std::wstring CUPnPGateway::GetAddressText() const
{
    std::lock_guard guard(m_infoLock);
    // Without a presentation host, the description shows a default resource text in its place.
    return m_presentationHost.empty() ? LoadResourceString(IDS_DEFAULT_SUFFIX) : m_presentationHost;
}

std::wstring CUPnPGateway::GetName() const
{
    std::lock_guard guard(m_infoLock);
    const std::wstring& device = GetDevice();
    // With no device name stored (DeviceAdded sets it from the model name), the generic device
    // type stands in.
    return device.empty() ? L"InternetGatewayDevice" : device;
}

std::wstring CUPnPGateway::GetDescription() const
{
    return LoadResourceString(IDS_UPNP_GATEWAY) + L" @ " + GetAddressText() + L"\n" + GetName();
}

void CUPnPGateway::LoadFromRegistry()
{
    CGateway::LoadFromRegistry();
    SetUdn(CRegistry::ReadString(kUdnValue, L""));
}

bool CUPnPGateway::SaveToRegistry() const
{
    const bool ok = CGateway::SaveToRegistry();
    // Both saves are attempted, the base class's first; either failure makes the result false.
    return CRegistry::WriteString(kUdnValue, GetUdn()) && ok;
}

void CUPnPGateway::LoadFromFile(const CIniFile& file)
{
    CGateway::LoadFromFile(file);
    SetUdn(file.GetString(kUdnValue, L""));
}

void CUPnPGateway::SaveToFile(CIniFile& file) const
{
    CGateway::SaveToFile(file);
    file.SetString(kUdnValue, GetUdn());
}

void CUPnPGateway::Suspend(bool suspend)
{
    if (suspend)
        Uninitialize();
    else
        Initialize();
}

void CUPnPGateway::Log(bool debug, const std::wstring& text) const
{
    CConnectoid* owner = GetOwner();
    if (CConnections* set = owner ? owner->GetSet() : nullptr)
        set->GetEngine().WriteLog(debug ? CConnectionEngine::LogLevel::Debug : CConnectionEngine::LogLevel::Warning, text);
}

bool CUPnPGateway::DiscoveryServiceRuns()
{
    CSCManager manager;
    CService service;
    // Only connect and status rights are asked for, which is enough to read the state of the
    // discovery service.
    if (!manager.Open(SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE) ||
        !service.Open(manager, L"SSDPSRV", SERVICE_QUERY_STATUS))
        return true;  // no way to tell (no such service here): the search decides
    // While the service reports START_PENDING, the wait lasts at most 30000 ms from start. Any
    // other state that is not running ends the wait with false.
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        SERVICE_STATUS status{};
        if (!service.QueryStatus(status))
            return false;
        if (status.dwCurrentState == SERVICE_RUNNING)
            return true;
        if (status.dwCurrentState != SERVICE_START_PENDING || GetTickCount64() - start >= 30000)
            return false;
        // Sleeps a tenth of the service's wait hint, kept between 1 and 10 seconds. A hint of
        // 25000 ms gives 2500 ms; a hint of 3000 ms gives 1000 ms.
        Sleep(std::clamp<DWORD>(status.dwWaitHint / 10, 1000, 10000));
    }
}

bool CUPnPGateway::Initialize()
{
    // A disabled gateway counts as initialized and does not search.
    if (!IsEnabled())
        return true;
    if (!DiscoveryServiceRuns()) {
        Log(false, L"UPnP: SSDP Discovery Service not started.");
        return false;
    }
    // A search is already running: the service check has still run, but no second search starts.
    if (m_finder)
        return true;
    // The binding option is read afresh at each start, so a change takes effect after Uninitialize
    // and Initialize, for instance through Suspend.
    m_boundToUdn = CRegistry::ReadNumber(kOptionsKey, kUseUdnValue, 0) != 0;
    const std::wstring udn = GetUdn();
    // Bound to a device not chosen yet: any gateway device will do.
    const std::wstring target = m_boundToUdn && !udn.empty() ? udn : std::wstring(kInternetGatewayDevice);
    // A missing factory, or one that gives null, fails initialization. m_finder stays empty, so a
    // later call can try again.
    std::unique_ptr<IQxUPnPDeviceFinder> finder = m_finderFactory ? m_finderFactory() : nullptr;
    if (!finder)
        return false;
    LONG handle = 0;
    // The gateway itself is the callback; the destructor's Uninitialize cancels the search before
    // this object goes away.
    if (FAILED(finder->CreateAsyncFind(target, 0, this, handle)))
        return false;
    // The search may report at once: the handle must be known before.
    m_findHandle = handle;
    m_finder = std::move(finder);
    // On a failed start the search is cancelled and every member reset, so the next Initialize
    // starts over.
    if (FAILED(m_finder->StartAsyncFind(handle))) {
        m_finder->CancelAsyncFind(handle);
        m_finder.reset();
        m_findHandle = 0;
        return false;
    }
    Log(true, L"UPnP: initialized.");
    return true;
}

void CUPnPGateway::Uninitialize()
{
    if (!m_finder)
        return;
    // A zero handle means there is no search to cancel. The cancel comes before the finder is
    // destroyed, so that the finder can end the search's state.
    if (m_findHandle != 0)
        m_finder->CancelAsyncFind(m_findHandle);
    m_findHandle = 0;
    m_finder.reset();
    Log(true, L"UPnP: uninitialized");
}

// Walks the device tree. A device with children is answered only by its children, depth first, and
// its own services are not asked; a device without children asks each WAN connection service in
// turn. The result is the first success, or else the error of the last attempt, which is
// kNoWanService when nothing was tried. answered, when given, receives the service that gave the
// address.
HRESULT CUPnPGateway::QueryExternalAddress(IQxUPnPDevice& device, std::wstring& address,
                                           std::shared_ptr<IQxUPnPService>* answered)
{
    address.clear();
    if (device.HasChildren()) {
        // The first embedded device that answers ends the walk; one without
        // a WAN connection service (a LAN device listed first) does not.
        HRESULT last = kNoWanService;
        // Null entries are skipped without changing last.
        for (const auto& child : device.Children()) {
            if (!child)
                continue;
            last = QueryExternalAddress(*child, address, answered);
            if (SUCCEEDED(last))
                return last;
        }
        return last;
    }
    HRESULT last = kNoWanService;
    for (const auto& service : device.Services()) {
        // The type is converted to UTF-8 for classification. Other services are skipped without
        // changing last.
        if (!service || !upnp::IsWanConnectionService(utf::ToUtf8(service->ServiceTypeIdentifier())))
            continue;
        std::vector<std::wstring> out;
        // The first output argument of the action, out[0], is taken as the address.
        last = service->InvokeAction(kAction, out);
        if (FAILED(last))
            continue;
        if (out.empty()) {
            // A success with no output counts as out of memory, like an unreadable output in the
            // service wrapper.
            last = E_OUTOFMEMORY;
            continue;
        }
        // Only a plain dotted address becomes the address.
        if (!detection_rules::IsValidAddress(out[0])) {
            last = kNotAnAddress;
            continue;
        }
        address = out[0];
        if (answered)
            *answered = service;
        return S_OK;
    }
    return last;
}

void CUPnPGateway::DeviceAdded(LONG findHandle, const std::shared_ptr<IQxUPnPDevice>& device)
{
    // Reports from any search other than the current one are ignored, including those of a search
    // that has since been replaced.
    if (findHandle != m_findHandle || !device)
        return;
    const std::wstring udn = device->UniqueDeviceName();
    {
        std::lock_guard guard(m_infoLock);
        // When bound, the stored UDN stays, since the search already targeted it. Otherwise the
        // found device's UDN becomes the stored one.
        if (!m_boundToUdn)
            m_udn = udn;
        SetDevice(device->ModelName());
        // Only the host part of the presentation URL is kept, converted to UTF-8 for parsing and
        // back again.
        m_presentationHost = utf::FromUtf8(upnp::UrlHost(utf::ToUtf8(device->PresentationURL())));
    }
    std::wstring address;
    std::shared_ptr<IQxUPnPService> service;
    const HRESULT status = QueryExternalAddress(*device, address, &service);
    // On failure the address passed is empty, since QueryExternalAddress clears it and sets it
    // only on success.
    SetResult(SUCCEEDED(status), address);
    // The WAN connection service tells of the next change itself.
    if (service)
        service->AddCallback(this);

    Log(true, FormatText(L"UPnP: device '%s' added. UDN: '%s'.", GetName().c_str(), GetUdn().c_str()));
    if (FAILED(status)) {
        Log(true, FormatText(L"UPnP: device external IP address unavailable (0x%08X).", static_cast<unsigned>(status)));
    } else {
        std::wstring stored;
        // The log shows the address as stored after SetResult, not the text just read.
        GetAddress(stored);
        Log(true, FormatText(L"UPnP: device external IP address is %s.", stored.c_str()));
    }
}

void CUPnPGateway::DeviceRemoved(LONG findHandle, const std::wstring& udn)
{
    if (findHandle != m_findHandle)
        return;
    // When unbound, only the stored device's removal counts, with the UDNs compared ignoring case.
    // When bound, every removal this search reports is taken.
    if (!m_boundToUdn && !EqualsNoCase(udn, GetUdn()))
        return;
    // The connection learns at once that this router no longer gives an
    // address; the address itself stays stored.
    std::wstring stored;
    GetAddress(stored);
    SetResult(false, stored);
    Log(true, FormatText(L"UPnP: device '%s' removed.", GetName().c_str()));
}

// Completion of the search changes nothing.
void CUPnPGateway::SearchComplete(LONG /*findHandle*/) {}

void CUPnPGateway::StateVariableChanged(IQxUPnPService& /*service*/, const std::wstring& name, const std::wstring& value)
{
    // Only changes of ExternalIPAddress matter; the name comparison is exact and case-sensitive.
    if (name != kAddressVariable)
        return;
    const bool valid = detection_rules::IsValidAddress(value);
    // An invalid value clears the address, unlike DeviceRemoved, which keeps the stored one.
    SetResult(valid, valid ? value : std::wstring());
    Log(true, valid ? FormatText(L"UPnP: device external IP address is %s.", value.c_str())
                    : FormatText(L"UPnP: device external IP address unavailable (0x%08X).",
                                 static_cast<unsigned>(kNotAnAddress)));
}

void CUPnPGateway::ServiceInstanceDied(IQxUPnPService& /*service*/)
{
    // No events: the device's announcements keep the address current.
}
