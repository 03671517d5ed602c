/*
 * Wraps the Windows dial-up, WinINet dialling and routing-service calls behind methods that return
 * Win32 error codes and fill standard strings and vectors. RAS exports are looked up one by one at
 * construction, so each phonebook or connection method works or reports ERROR_NOT_SUPPORTED on its
 * own. The routing-service library stays loaded only while AcquireRouter calls outnumber
 * ReleaseRouter calls, and its methods report ERROR_SERVICE_NOT_ACTIVE while no server connection
 * is open. Buffers the routing service allocates are copied out and handed back to its free
 * function.
 */
#include "detection/SystemDialupApi.h"

#include <ras.h>
#include <raserror.h>
#include <wininet.h>
#include <mprapi.h>

#include <cwchar>

namespace {

using EntryName = RASENTRYNAMEW;
using RasConnection = RASCONNW;

// Looks up an export and casts it, through void*, to the exact pointer type of the variable it
// fills; it reports whether the export exists.
template <typename Function>
bool Bind(HMODULE library, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
}

// Either code means the buffer was too small, and the size parameter now holds what is needed.
bool IsBufferTooSmall(DWORD error)
{
    return error == ERROR_BUFFER_TOO_SMALL || error == ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace

// RAS entry points resolved at run time. Each stays null when its export is missing, and the
// method using it then returns ERROR_NOT_SUPPORTED, or false for EditEntry.
struct CSystemDialupApi::Ras {
    decltype(&RasEnumEntriesW) enumEntries = nullptr;
    decltype(&RasGetEntryPropertiesW) getEntryProperties = nullptr;
    decltype(&RasGetEntryDialParamsW) getEntryDialParams = nullptr;
    decltype(&RasEditPhonebookEntryW) editPhonebookEntry = nullptr;
    decltype(&RasEnumConnectionsW) enumConnections = nullptr;
    decltype(&RasGetProjectionInfoW) getProjectionInfo = nullptr;
    decltype(&RasConnectionNotificationW) connectionNotification = nullptr;
};

// Routing-service entry points bound as a set. LoadRouter keeps the set only when all of them
// resolve, so methods can call any of them once m_server is set.
struct CSystemDialupApi::Router {
    decltype(&MprAdminIsServiceRunning) isServiceRunning = nullptr;
    decltype(&MprAdminServerConnect) serverConnect = nullptr;
    decltype(&MprAdminInterfaceConnect) interfaceConnect = nullptr;
    decltype(&MprAdminInterfaceDisconnect) interfaceDisconnect = nullptr;
    decltype(&MprAdminConnectionEnum) connectionEnum = nullptr;
    decltype(&MprAdminBufferFree) bufferFree = nullptr;
    decltype(&MprAdminInterfaceEnum) interfaceEnum = nullptr;
    decltype(&MprAdminServerDisconnect) serverDisconnect = nullptr;
    decltype(&MprAdminInterfaceGetHandle) interfaceGetHandle = nullptr;
    decltype(&MprAdminConnectionGetInfo) connectionGetInfo = nullptr;
    decltype(&MprAdminInterfaceDeviceGetInfo) interfaceDeviceGetInfo = nullptr;
    decltype(&MprAdminRegisterConnectionNotification) registerNotification = nullptr;
    decltype(&MprAdminDeregisterConnectionNotification) deregisterNotification = nullptr;

    // Short-circuits at the first missing export, which leaves the rest unbound and the whole set
    // rejected.
    bool Bind(HMODULE library)
    {
        return ::Bind(library, "MprAdminIsServiceRunning", isServiceRunning) &&
               ::Bind(library, "MprAdminServerConnect", serverConnect) &&
               ::Bind(library, "MprAdminInterfaceConnect", interfaceConnect) &&
               ::Bind(library, "MprAdminInterfaceDisconnect", interfaceDisconnect) &&
               ::Bind(library, "MprAdminConnectionEnum", connectionEnum) &&
               ::Bind(library, "MprAdminBufferFree", bufferFree) &&
               ::Bind(library, "MprAdminInterfaceEnum", interfaceEnum) &&
               ::Bind(library, "MprAdminServerDisconnect", serverDisconnect) &&
               ::Bind(library, "MprAdminInterfaceGetHandle", interfaceGetHandle) &&
               ::Bind(library, "MprAdminConnectionGetInfo", connectionGetInfo) &&
               ::Bind(library, "MprAdminInterfaceDeviceGetInfo", interfaceDeviceGetInfo) &&
               ::Bind(library, "MprAdminRegisterConnectionNotification", registerNotification) &&
               ::Bind(library, "MprAdminDeregisterConnectionNotification", deregisterNotification);
    }
};

// m_ras exists even when rasapi32.dll is absent, so the per-method null checks still hold.
CSystemDialupApi::CSystemDialupApi() : m_ras(std::make_unique<Ras>())
{
    m_rasLibrary = LoadLibraryW(L"rasapi32.dll");
    if (!m_rasLibrary)
        return;
    // Each bind stands alone; a missing export disables only the method that needs it.
    Bind(m_rasLibrary, "RasEnumEntriesW", m_ras->enumEntries);
    Bind(m_rasLibrary, "RasGetEntryPropertiesW", m_ras->getEntryProperties);
    Bind(m_rasLibrary, "RasGetEntryDialParamsW", m_ras->getEntryDialParams);
    Bind(m_rasLibrary, "RasEditPhonebookEntryW", m_ras->editPhonebookEntry);
    Bind(m_rasLibrary, "RasEnumConnectionsW", m_ras->enumConnections);
    Bind(m_rasLibrary, "RasGetProjectionInfoW", m_ras->getProjectionInfo);
    Bind(m_rasLibrary, "RasConnectionNotificationW", m_ras->connectionNotification);
}

CSystemDialupApi::~CSystemDialupApi()
{
    // The router is shut down whatever the count of acquisitions, before rasapi32 is freed.
    UnloadRouter();
    if (m_rasLibrary)
        FreeLibrary(m_rasLibrary);
}

// ---- Phonebook ----

DWORD CSystemDialupApi::EnumEntries(std::vector<std::wstring>& names)
{
    names.clear();
    if (!m_ras->enumEntries)
        return ERROR_NOT_SUPPORTED;
    // Starts with room for ten entries, with dwSize set only on the first, where RAS reads the
    // structure size. On a too-small answer, bytes holds the size needed and the array is resized
    // once. Example: a need of 12 entries gives 12 + 1 = 13 slots.
    std::vector<RASENTRYNAMEW> entries(10);
    entries[0].dwSize = sizeof(RASENTRYNAMEW);
    DWORD bytes = static_cast<DWORD>(entries.size() * sizeof(RASENTRYNAMEW));
    DWORD count = 0;
    DWORD error = m_ras->enumEntries(nullptr, nullptr, entries.data(), &bytes, &count);
    if (IsBufferTooSmall(error)) {
        entries.assign(bytes / sizeof(RASENTRYNAMEW) + 1, EntryName{});
        entries[0].dwSize = sizeof(RASENTRYNAMEW);
        bytes = static_cast<DWORD>(entries.size() * sizeof(RASENTRYNAMEW));
        error = m_ras->enumEntries(nullptr, nullptr, entries.data(), &bytes, &count);
    }
    if (error != 0)
        return error;
    // Bounded by both the reported count and the array's length.
    for (DWORD i = 0; i < count && i < entries.size(); ++i)
        names.emplace_back(entries[i].szEntryName);
    return 0;
}

DWORD CSystemDialupApi::GetEntryDevice(const std::wstring& entry, std::wstring& deviceName, std::wstring& deviceType)
{
    if (!m_ras->getEntryProperties)
        return ERROR_NOT_SUPPORTED;
    DWORD size = 0;
    // A first call with no buffer only asks for the size; any error other than too-small ends
    // here.
    DWORD error = m_ras->getEntryProperties(nullptr, entry.c_str(), nullptr, &size, nullptr, nullptr);
    if (error != 0 && !IsBufferTooSmall(error))
        return error;
    // The reported size may be larger than the structure, so the buffer takes the larger of the
    // two while dwSize names the structure itself.
    if (size < sizeof(RASENTRYW))
        size = sizeof(RASENTRYW);
    std::vector<BYTE> buffer(size);
    auto* record = reinterpret_cast<RASENTRYW*>(buffer.data());
    record->dwSize = sizeof(RASENTRYW);
    error = m_ras->getEntryProperties(nullptr, entry.c_str(), record, &size, nullptr, nullptr);
    if (error != 0)
        return error;
    deviceName = record->szDeviceName;
    deviceType = record->szDeviceType;
    return 0;
}

DWORD CSystemDialupApi::GetEntryUserName(const std::wstring& entry, std::wstring& userName)
{
    if (!m_ras->getEntryDialParams)
        return ERROR_NOT_SUPPORTED;
    RASDIALPARAMSW params{};
    params.dwSize = sizeof params;
    // The field holds RAS_MaxEntryName + 1 characters and params is zeroed, so a longer name is
    // cut while its terminator stays.
    wcsncpy(params.szEntryName, entry.c_str(), RAS_MaxEntryName);
    BOOL hasPassword = FALSE;
    const DWORD error = m_ras->getEntryDialParams(nullptr, &params, &hasPassword);
    // Only the user name is wanted; the stored password the call may have filled in is wiped
    // before anything else.
    SecureZeroMemory(params.szPassword, sizeof params.szPassword);
    if (error == 0)
        userName = params.szUserName;
    return error;
}

bool CSystemDialupApi::EditEntry(HWND parent, const std::wstring& entry)
{
    // A null phonebook path selects the default phonebook; a missing export or a nonzero result
    // gives false.
    return m_ras->editPhonebookEntry && m_ras->editPhonebookEntry(parent, nullptr, entry.c_str()) == 0;
}

DWORD CSystemDialupApi::EnumConnections(std::vector<Connection>& connections)
{
    connections.clear();
    if (!m_ras->enumConnections)
        return ERROR_NOT_SUPPORTED;
    // Same size-probe pattern as EnumEntries: ten slots, dwSize on the first, and one retry at the
    // size RAS reports.
    std::vector<RASCONNW> list(10);
    list[0].dwSize = sizeof(RASCONNW);
    DWORD bytes = static_cast<DWORD>(list.size() * sizeof(RASCONNW));
    DWORD count = 0;
    DWORD error = m_ras->enumConnections(list.data(), &bytes, &count);
    if (IsBufferTooSmall(error)) {
        list.assign(bytes / sizeof(RASCONNW) + 1, RasConnection{});
        list[0].dwSize = sizeof(RASCONNW);
        bytes = static_cast<DWORD>(list.size() * sizeof(RASCONNW));
        error = m_ras->enumConnections(list.data(), &bytes, &count);
    }
    if (error != 0)
        return error;
    for (DWORD i = 0; i < count && i < list.size(); ++i)
        connections.push_back({reinterpret_cast<ULONG_PTR>(list[i].hrasconn), list[i].szEntryName});
    return 0;
}

DWORD CSystemDialupApi::GetProjectedAddress(ULONG_PTR connection, std::wstring& address)
{
    if (!m_ras->getProjectionInfo)
        return ERROR_NOT_SUPPORTED;
    RASPPPIPW projection{};
    projection.dwSize = sizeof projection;
    DWORD size = sizeof projection;
    // Asks for the PPP IP projection only, into one fixed-size structure.
    const DWORD error =
        m_ras->getProjectionInfo(reinterpret_cast<HRASCONN>(connection), RASP_PppIp, &projection, &size);
    if (error != 0)
        return error;
    // The call can succeed while the IP negotiation itself failed; that error lives in dwError and
    // is returned as it is.
    if (projection.dwError != 0)
        return projection.dwError;
    address = projection.szIpAddress;
    return 0;
}

DWORD CSystemDialupApi::RegisterConnectionNotification(HANDLE event)
{
    if (!m_ras->connectionNotification)
        return ERROR_NOT_SUPPORTED;
    // INVALID_HANDLE_VALUE in place of a connection asks for events on any connection, and the
    // event is signalled on both connect and disconnect.
    return m_ras->connectionNotification(reinterpret_cast<HRASCONN>(INVALID_HANDLE_VALUE), event,
                                         RASCN_Connection | RASCN_Disconnection);
}

// ---- Internet dialling ----

void CSystemDialupApi::LeaveOfflineMode()
{
    DWORD state = 0;
    InternetGetConnectedState(&state, 0);
    // The connected state is forced only when WinINet is in offline mode; every other state is
    // left alone.
    if ((state & INTERNET_CONNECTION_OFFLINE) == 0)
        return;
    INTERNET_CONNECTED_INFO info{INTERNET_STATE_CONNECTED, 0};
    InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
}

DWORD CSystemDialupApi::Dial(HWND parent, const std::wstring& entry, bool unattended, ULONG_PTR& handle)
{
    std::wstring name = entry;
    DWORD_PTR connection = 0;
    // FORCE_ONLINE dials without offering to work offline, and the unattended flag adds dialling
    // without prompts.
    const DWORD flags = INTERNET_AUTODIAL_FORCE_ONLINE | (unattended ? INTERNET_AUTODIAL_FORCE_UNATTENDED : 0);
    // InternetDialW takes a writable name, hence the copy; handle is set to 0 on any failure.
    const DWORD error = InternetDialW(parent, name.data(), flags, &connection, 0);
    handle = error == 0 ? connection : 0;
    return error;
}

DWORD CSystemDialupApi::HangUp(ULONG_PTR handle)
{
    // Takes the connection number that Dial returned.
    return InternetHangUp(handle, 0);
}

// ---- Routing service ----

bool CSystemDialupApi::LoadRouter()
{
    // Loaded afresh on each first acquisition; a failure at any later step undoes the rest through
    // UnloadRouter.
    m_routerLibrary = LoadLibraryW(L"mprapi.dll");
    if (!m_routerLibrary)
        return false;
    m_router = std::make_unique<Router>();
    MPR_SERVER_HANDLE server = nullptr;
    // Binding, a running local routing service and a server connection must all succeed. The short
    // circuit means isServiceRunning is called only once every export is bound.
    if (!m_router->Bind(m_routerLibrary) || !m_router->isServiceRunning(nullptr) ||
        m_router->serverConnect(nullptr, &server) != 0) {
        UnloadRouter();
        return false;
    }
    m_server = server;
    return true;
}

void CSystemDialupApi::UnloadRouter()
{
    // Disconnects while the library providing serverDisconnect is still loaded, then clears every
    // member so that LoadRouter can start again from nothing.
    if (m_server && m_router)
        m_router->serverDisconnect(m_server);
    m_server = nullptr;
    m_router.reset();
    if (m_routerLibrary)
        FreeLibrary(m_routerLibrary);
    m_routerLibrary = nullptr;
}

bool CSystemDialupApi::AcquireRouter()
{
    std::lock_guard guard(m_routerLock);
    // A reference count under m_routerLock: the first user loads and connects, and later users
    // only add to the count. Example: two AcquireRouter calls and one ReleaseRouter leave the
    // count at 1 and the server connected.
    if (m_routerUsers == 0 && !LoadRouter())
        return false;
    ++m_routerUsers;
    return true;
}

void CSystemDialupApi::ReleaseRouter()
{
    std::lock_guard guard(m_routerLock);
    // A release at a count of zero is ignored instead of wrapping the count.
    if (m_routerUsers > 0 && --m_routerUsers == 0)
        UnloadRouter();
}

DWORD CSystemDialupApi::EnumInterfaces(std::vector<RouterInterface>& interfaces)
{
    interfaces.clear();
    // The router methods check only m_server, so they need an outstanding AcquireRouter.
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    LPBYTE buffer = nullptr;
    DWORD read = 0, total = 0;
    // Level 0 with a preferred length of -1 asks for every interface in one buffer.
    const DWORD error = m_router->interfaceEnum(m_server, 0, &buffer, static_cast<DWORD>(-1), &read, &total, nullptr);
    if (error != 0)
        return error;
    const auto* list = reinterpret_cast<const MPR_INTERFACE_0*>(buffer);
    for (DWORD i = 0; i < read; ++i)
        interfaces.push_back({list[i].wszInterfaceName, list[i].fEnabled != FALSE,
                              static_cast<DWORD>(list[i].dwIfType)});
    m_router->bufferFree(buffer);
    return 0;
}

DWORD CSystemDialupApi::GetInterfaceHandle(const std::wstring& name, ULONG_PTR& handle)
{
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    std::wstring text = name;
    HANDLE result = nullptr;
    // The name is copied because the routing API takes a writable string; handle is written even
    // when the call fails.
    const DWORD error = m_router->interfaceGetHandle(m_server, text.data(), &result, FALSE);
    handle = reinterpret_cast<ULONG_PTR>(result);
    return error;
}

DWORD CSystemDialupApi::GetInterfaceDeviceName(ULONG_PTR handle, std::wstring& deviceName)
{
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    LPBYTE buffer = nullptr;
    // Reads level 0 information of device 0 on the interface; a null buffer on success leaves
    // deviceName unchanged.
    const DWORD error = m_router->interfaceDeviceGetInfo(m_server, reinterpret_cast<HANDLE>(handle), 0, 0, &buffer);
    if (error != 0)
        return error;
    if (buffer)
        deviceName = reinterpret_cast<const MPR_DEVICE_0*>(buffer)->szDeviceName;
    m_router->bufferFree(buffer);
    return 0;
}

DWORD CSystemDialupApi::ConnectInterface(ULONG_PTR handle)
{
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    // TRUE makes the call wait until the connection attempt finishes.
    return m_router->interfaceConnect(m_server, reinterpret_cast<HANDLE>(handle), nullptr, TRUE);
}

DWORD CSystemDialupApi::DisconnectInterface(ULONG_PTR handle)
{
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    return m_router->interfaceDisconnect(m_server, reinterpret_cast<HANDLE>(handle));
}

DWORD CSystemDialupApi::EnumRouterConnections(std::vector<RouterConnection>& connections)
{
    connections.clear();
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    // Paged enumeration: the resume handle carries the position between calls, and each page is
    // copied and then freed. The loop ends on any other error, on a final page, or on a page with
    // no entries or no resume value, which keeps it from repeating the same page.
    DWORD resume = 0;
    for (;;) {
        LPBYTE buffer = nullptr;
        DWORD read = 0, total = 0;
        const DWORD error =
            m_router->connectionEnum(m_server, 1, &buffer, static_cast<DWORD>(-1), &read, &total, &resume);
        if (error != 0 && error != ERROR_MORE_DATA)
            return error;
        const auto* list = reinterpret_cast<const RAS_CONNECTION_1*>(buffer);
        for (DWORD i = 0; buffer && i < read; ++i)
            connections.push_back({reinterpret_cast<ULONG_PTR>(list[i].hInterface),
                                   reinterpret_cast<ULONG_PTR>(list[i].hConnection), list[i].PppInfo.ip.wszAddress});
        if (buffer)
            m_router->bufferFree(buffer);
        if (error != ERROR_MORE_DATA || resume == 0 || read == 0)
            return 0;
    }
}

DWORD CSystemDialupApi::GetRouterConnectionUser(ULONG_PTR connection, std::wstring& userName)
{
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    LPBYTE buffer = nullptr;
    // Level 0 information carries the connection's user name.
    const DWORD error = m_router->connectionGetInfo(m_server, 0, reinterpret_cast<HANDLE>(connection), &buffer);
    if (error != 0)
        return error;
    if (buffer)
        userName = reinterpret_cast<const RAS_CONNECTION_0*>(buffer)->wszUserName;
    m_router->bufferFree(buffer);
    return 0;
}

DWORD CSystemDialupApi::RegisterRouterNotification(HANDLE event)
{
    if (!m_server)
        return ERROR_SERVICE_NOT_ACTIVE;
    // The event is signalled as routing connections come and go, until
    // DeregisterRouterNotification is called with the same event.
    return m_router->registerNotification(m_server, event);
}

void CSystemDialupApi::DeregisterRouterNotification(HANDLE event)
{
    // Skipped without a word when no server connection is open.
    if (m_server)
        m_router->deregisterNotification(m_server, event);
}
