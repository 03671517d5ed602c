#pragma once
// The remote access calls of the dial-up kinds: the phonebook and its
// connections (RAS), Internet dialling, and the demand-dial interfaces of
// the routing service (MPR). Two back-ends: the system's, and a simulated
// one for systems where those services are known to do nothing (Wine:
// empty lists, dials that "succeed" without a line, routing calls that
// abort the process). Get picks one at the first call.
// Errors are the system's codes (0 = success).

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CDialupApi {
public:
    // An active remote-access connection.
    struct Connection {
        ULONG_PTR handle = 0;
        std::wstring entryName;
    };
    // A demand-dial interface of the routing service.
    struct RouterInterface {
        std::wstring name;
        bool enabled = false;
        DWORD type = 0;   // ROUTER_INTERFACE_TYPE
    };
    // An active connection of the routing service.
    struct RouterConnection {
        ULONG_PTR interfaceHandle = 0;
        ULONG_PTR connectionHandle = 0;
        std::wstring address;
    };

    virtual ~CDialupApi() = default;

    // The back-end of this process: the simulated one under Wine, the
    // system's otherwise.
    static CDialupApi& Get();
    // Tests swap the back-end; nullptr restores the automatic choice.
    static void SetForTest(std::unique_ptr<CDialupApi> api);

    virtual bool IsSimulated() const = 0;
    // The log line telling which back-end runs, once per process (empty
    // afterwards, and always for the system's).
    virtual std::wstring TakeAnnouncement() { return {}; }

    // ---- Phonebook (default phonebook only) ----
    virtual DWORD EnumEntries(std::vector<std::wstring>& names) = 0;
    virtual DWORD GetEntryDevice(const std::wstring& entry, std::wstring& deviceName, std::wstring& deviceType) = 0;
    virtual DWORD GetEntryUserName(const std::wstring& entry, std::wstring& userName) = 0;
    // The system's editor of the entry.
    virtual bool EditEntry(HWND parent, const std::wstring& entry) = 0;
    virtual DWORD EnumConnections(std::vector<Connection>& connections) = 0;
    // The local IPv4 address of the connection's IP projection.
    virtual DWORD GetProjectedAddress(ULONG_PTR connection, std::wstring& address) = 0;
    // Signals the event on every connection and disconnection; 50 when
    // the back-end has no such notification (it is then polled).
    virtual DWORD RegisterConnectionNotification(HANDLE event) = 0;

    // ---- Internet dialling ----
    // Leaves the "work offline" state when the user set it.
    virtual void LeaveOfflineMode() = 0;
    virtual DWORD Dial(HWND parent, const std::wstring& entry, bool unattended, ULONG_PTR& handle) = 0;
    // 0 when the line was hung up at once.
    virtual DWORD HangUp(ULONG_PTR handle) = 0;

    // ---- Routing service ----
    // The routing library has every entry point the kind needs and the
    // service runs; counted, so that each Acquire that answered true is
    // matched by a ReleaseRouter.
    virtual bool AcquireRouter() = 0;
    virtual void ReleaseRouter() = 0;
    virtual DWORD EnumInterfaces(std::vector<RouterInterface>& interfaces) = 0;
    virtual DWORD GetInterfaceHandle(const std::wstring& name, ULONG_PTR& handle) = 0;
    virtual DWORD GetInterfaceDeviceName(ULONG_PTR handle, std::wstring& deviceName) = 0;
    virtual DWORD ConnectInterface(ULONG_PTR handle) = 0;
    virtual DWORD DisconnectInterface(ULONG_PTR handle) = 0;
    virtual DWORD EnumRouterConnections(std::vector<RouterConnection>& connections) = 0;
    virtual DWORD GetRouterConnectionUser(ULONG_PTR connection, std::wstring& userName) = 0;
    virtual DWORD RegisterRouterNotification(HANDLE event) = 0;
    virtual void DeregisterRouterNotification(HANDLE event) = 0;
};
