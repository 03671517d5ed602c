/*
 * Implements demand-dial router interfaces on top of CDialupApi. Create takes one router hold per
 * object, kept until destruction, and looks the interface up by name to set presence and the
 * device description. GetAddress searches the active router connections for this interface's
 * handle and records the connection handle that GetUserName later uses. OnConnected brings the
 * interface up and OnDisconnected takes it down. The static functions enumerate interfaces under a
 * short-lived hold, and manage the notification registration, whose hold lasts until
 * UnregisterNotification.
 */
#include "detection/RRasConnectoid.h"

#include "core/resource.h"
#include "detection/ConnectionEngine.h"
#include "detection/DialupApi.h"
#include "util/FormatText.h"
#include "util/Resources.h"

namespace {

// ROUTER_INTERFACE_TYPE values that are no demand-dial interfaces.
constexpr DWORD kClient = 0;
constexpr DWORD kDedicated = 3;
constexpr DWORD kInternal = 4;
constexpr DWORD kLoopback = 5;

// Error codes given their own text by RegistrationFailureText.
constexpr DWORD kAccessDenied = 5;
constexpr DWORD kDdmNotRunning = 903;

// Set only by a successful RegisterNotification; while it is non-null, that registration's router
// hold is still taken.
HANDLE g_notificationEvent = nullptr;

}  // namespace

CRRasConnectoid::CRRasConnectoid() : CRRasConnectoid(std::wstring()) {}

CRRasConnectoid::CRRasConnectoid(std::wstring interfaceName) : CConnectoid(kDemandDial, std::move(interfaceName)) {}

// Releases only the hold this object took in Create.
CRRasConnectoid::~CRRasConnectoid()
{
    if (m_routerHeld)
        CDialupApi::Get().ReleaseRouter();
}

std::wstring CRRasConnectoid::GetDescription() const
{
    // The name, followed by the device description on a second line when there is one.
    std::wstring text = GetName();
    if (!GetDescriptionText().empty())
        text += L"\n" + GetDescriptionText();
    return text;
}

unsigned CRRasConnectoid::GetTypeNameId() const
{
    return IDS_GROUP_DEMAND_DIAL;
}

bool CRRasConnectoid::Create()
{
    CDialupApi& api = CDialupApi::Get();
    // The router is acquired once; later Create calls reuse the hold.
    if (!m_routerHeld) {
        if (!api.AcquireRouter()) {
            // The kind is unavailable: kept as an absent connection.
            SetPresent(false);
            // The base Create still runs, so the connection exists but is absent.
            return CConnectoid::Create();
        }
        m_routerHeld = true;
    }
    if (!CConnectoid::Create())
        return false;
    // A non-zero status means no interface has this name: the connection is absent, but Create
    // still succeeds.
    if (api.GetInterfaceHandle(GetName(), m_interface) != 0) {
        SetPresent(false);
        return true;
    }
    SetPresent(true);
    std::wstring device;
    // The description is set only when the device name could be read.
    if (api.GetInterfaceDeviceName(m_interface, device) == 0)
        SetDescription(device);
    return true;
}

bool CRRasConnectoid::GetAddress(std::wstring& address)
{
    if (!m_routerHeld || !IsPresent())
        return false;
    std::vector<CDialupApi::RouterConnection> connections;
    if (CDialupApi::Get().EnumRouterConnections(connections) != 0)
        return false;
    for (const CDialupApi::RouterConnection& connection : connections) {
        if (connection.interfaceHandle != m_interface)
            continue;
        // The connection handle is kept even when no address is known yet, so GetUserName can
        // still work.
        m_connection = connection.connectionHandle;
        if (connection.address.empty())
            return false;
        address = connection.address;
        return true;
    }
    return false;
}

bool CRRasConnectoid::GetUserName(std::wstring& userName) const
{
    // Zero until GetAddress has matched a connection, and again after OnDisconnected.
    if (!m_routerHeld || m_connection == 0)
        return false;
    return CDialupApi::Get().GetRouterConnectionUser(m_connection, userName) == 0;
}

bool CRRasConnectoid::OnConnected(int reason)
{
    if (IsConnected())
        return CConnectoid::OnConnected(reason);
    if (!m_routerHeld || !IsPresent())
        return false;
    // Marked connected before dialling; both failure paths below hang up the interface and clear
    // the flag again, so no line is left up without an address.
    SetConnected(true);
    if (CConnectionEngine* engine = GetEngine())
        engine->WriteLog(CConnectionEngine::LogLevel::Information,
                         FormatText(LoadResourceString(IDS_LOG_DIALING).c_str(), GetName().c_str(), 1));
    CDialupApi& api = CDialupApi::Get();
    std::wstring address;
    if (api.ConnectInterface(m_interface) == 0 && GetAddress(address)) {
        SetAddress(address);
        return CConnectoid::OnConnected(reason);
    }
    api.DisconnectInterface(m_interface);
    SetConnected(false);
    return false;
}

bool CRRasConnectoid::OnDisconnected(int reason)
{
    // Hangs up only when connected and holding the router; the connection handle is cleared in
    // every case.
    if (IsConnected() && m_routerHeld) {
        if (CConnectionEngine* engine = GetEngine())
            engine->WriteLog(CConnectionEngine::LogLevel::Information,
                             FormatText(LoadResourceString(IDS_LOG_HANGING_UP).c_str(), GetName().c_str()));
        CDialupApi::Get().DisconnectInterface(m_interface);
    }
    m_connection = 0;
    return CConnectoid::OnDisconnected(reason);
}

void CRRasConnectoid::EnumerateInterfaces(std::vector<std::unique_ptr<CConnectoid>>& found)
{
    CDialupApi& api = CDialupApi::Get();
    if (!api.AcquireRouter())
        return;
    std::vector<CDialupApi::RouterInterface> interfaces;
    if (api.EnumInterfaces(interfaces) == 0) {
        for (const CDialupApi::RouterInterface& entry : interfaces) {
            // Disabled interfaces and the four listed non-demand-dial types are skipped.
            if (!entry.enabled || entry.type == kClient || entry.type == kDedicated || entry.type == kInternal ||
                entry.type == kLoopback)
                continue;
            found.push_back(std::make_unique<CRRasConnectoid>(entry.name));
        }
    }
    // The enumeration's hold is dropped here; each new connectoid takes its own hold in Create.
    api.ReleaseRouter();
}

DWORD CRRasConnectoid::RegisterNotification(HANDLE event)
{
    CDialupApi& api = CDialupApi::Get();
    // ERROR_NOT_SUPPORTED, the value 50 the header names for an unavailable service.
    if (!api.AcquireRouter())
        return ERROR_NOT_SUPPORTED;
    const DWORD error = api.RegisterRouterNotification(event);
    if (error != 0) {
        // Released on failure so that no hold is left behind without a registration.
        api.ReleaseRouter();
        return error;
    }
    g_notificationEvent = event;
    return 0;
}

void CRRasConnectoid::UnregisterNotification()
{
    // Does nothing unless a registration succeeded.
    if (!g_notificationEvent)
        return;
    CDialupApi& api = CDialupApi::Get();
    api.DeregisterRouterNotification(g_notificationEvent);
    api.ReleaseRouter();
    g_notificationEvent = nullptr;
}

// Known codes get fixed wording; any other code is shown as its number.
std::wstring CRRasConnectoid::RegistrationFailureText(DWORD error)
{
    if (error == kAccessDenied)
        return L"RRAS service monitoring unavailable, access is denied.";
    if (error == kDdmNotRunning)
        return L"Demand Dial Manager (DDM) is not running.";
    return FormatText(L"RRAS service monitoring failed, error=%lu.", static_cast<unsigned long>(error));
}
