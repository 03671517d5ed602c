#pragma once
// The system's remote access service: the phonebook and connection calls
// of "rasapi32.dll", Internet dialling of WinINet and the routing calls of
// "mprapi.dll". Both libraries are loaded at run time; the routing library
// only while some demand-dial connection holds it, and only when every
// entry point is there and the routing service runs (some systems export
// the routing calls as stubs that end the process, so nothing else is
// called before MprAdminIsServiceRunning answers).

#include <mutex>

#include "detection/DialupApi.h"

class CSystemDialupApi : public CDialupApi {
public:
    CSystemDialupApi();
    ~CSystemDialupApi() override;

    bool IsSimulated() const override { return false; }

    DWORD EnumEntries(std::vector<std::wstring>& names) override;
    DWORD GetEntryDevice(const std::wstring& entry, std::wstring& deviceName, std::wstring& deviceType) override;
    DWORD GetEntryUserName(const std::wstring& entry, std::wstring& userName) override;
    bool EditEntry(HWND parent, const std::wstring& entry) override;
    DWORD EnumConnections(std::vector<Connection>& connections) override;
    DWORD GetProjectedAddress(ULONG_PTR connection, std::wstring& address) override;
    DWORD RegisterConnectionNotification(HANDLE event) override;

    void LeaveOfflineMode() override;
    DWORD Dial(HWND parent, const std::wstring& entry, bool unattended, ULONG_PTR& handle) override;
    DWORD HangUp(ULONG_PTR handle) override;

    bool AcquireRouter() override;
    void ReleaseRouter() override;
    DWORD EnumInterfaces(std::vector<RouterInterface>& interfaces) override;
    DWORD GetInterfaceHandle(const std::wstring& name, ULONG_PTR& handle) override;
    DWORD GetInterfaceDeviceName(ULONG_PTR handle, std::wstring& deviceName) override;
    DWORD ConnectInterface(ULONG_PTR handle) override;
    DWORD DisconnectInterface(ULONG_PTR handle) override;
    DWORD EnumRouterConnections(std::vector<RouterConnection>& connections) override;
    DWORD GetRouterConnectionUser(ULONG_PTR connection, std::wstring& userName) override;
    DWORD RegisterRouterNotification(HANDLE event) override;
    void DeregisterRouterNotification(HANDLE event) override;

private:
    struct Ras;
    struct Router;
    bool LoadRouter();
    void UnloadRouter();

    HMODULE m_rasLibrary = nullptr;
    std::unique_ptr<Ras> m_ras;
    std::mutex m_routerLock;
    int m_routerUsers = 0;
    HMODULE m_routerLibrary = nullptr;
    std::unique_ptr<Router> m_router;
    HANDLE m_server = nullptr;   // MPR_SERVER_HANDLE of the local routing server
};
