#pragma once
// Remote access simulated in the registry, for systems whose own service
// does nothing. A test in any process drives it by writing values under
// HKEY_CURRENT_USER\<key> (the default key below, or the one named by the
// environment variable QX_DIALUP_SIMULATION):
//   Entries\<entry>      DeviceName, DeviceType, UserName (strings);
//                        DialError (DWORD, the error the next dials give);
//                        DialAddress (the address a dial brings up);
//                        Connected (DWORD) and Address: the live line, set
//                        by a dial or by the test (0 = the line dropped).
//                        Dials and HangUps count the calls (written here).
//   Router               ServiceRunning (DWORD, 0 when absent).
//   Router\<interface>   Enabled, Type (DWORD), DeviceName, DialError,
//                        DialAddress, Connected, Address, UserName.
// There is no change notification: family 1 is polled.

#include <mutex>

#include "detection/DialupApi.h"

class CSimulatedDialupApi : public CDialupApi {
public:
    static constexpr wchar_t kDefaultKey[] = L"Software\\Quorvex Simulation\\Dialup";

    CSimulatedDialupApi();
    explicit CSimulatedDialupApi(std::wstring key) : m_key(std::move(key)) {}

    const std::wstring& GetKey() const { return m_key; }

    bool IsSimulated() const override { return true; }
    std::wstring TakeAnnouncement() override;

    DWORD EnumEntries(std::vector<std::wstring>& names) override;
    DWORD GetEntryDevice(const std::wstring& entry, std::wstring& deviceName, std::wstring& deviceType) override;
    DWORD GetEntryUserName(const std::wstring& entry, std::wstring& userName) override;
    bool EditEntry(HWND, const std::wstring&) override { return false; }
    DWORD EnumConnections(std::vector<Connection>& connections) override;
    DWORD GetProjectedAddress(ULONG_PTR connection, std::wstring& address) override;
    DWORD RegisterConnectionNotification(HANDLE) override { return ERROR_NOT_SUPPORTED; }

    void LeaveOfflineMode() override {}
    DWORD Dial(HWND parent, const std::wstring& entry, bool unattended, ULONG_PTR& handle) override;
    DWORD HangUp(ULONG_PTR handle) override;

    bool AcquireRouter() override;
    void ReleaseRouter() override {}
    DWORD EnumInterfaces(std::vector<RouterInterface>& interfaces) override;
    DWORD GetInterfaceHandle(const std::wstring& name, ULONG_PTR& handle) override;
    DWORD GetInterfaceDeviceName(ULONG_PTR handle, std::wstring& deviceName) override;
    DWORD ConnectInterface(ULONG_PTR handle) override;
    DWORD DisconnectInterface(ULONG_PTR handle) override;
    DWORD EnumRouterConnections(std::vector<RouterConnection>& connections) override;
    DWORD GetRouterConnectionUser(ULONG_PTR connection, std::wstring& userName) override;
    DWORD RegisterRouterNotification(HANDLE) override { return ERROR_NOT_SUPPORTED; }
    void DeregisterRouterNotification(HANDLE) override {}

private:
    std::wstring EntriesKey() const { return m_key + L"\\Entries"; }
    std::wstring RouterKey() const { return m_key + L"\\Router"; }
    // Handles are 1-based positions in the sorted list of subkeys.
    std::wstring NameOfHandle(const std::wstring& listKey, ULONG_PTR handle) const;
    ULONG_PTR HandleOfName(const std::wstring& listKey, const std::wstring& name) const;
    // Brings the line of the subkey up as a dial does.
    DWORD BringUp(const std::wstring& lineKey);
    void TakeDown(const std::wstring& lineKey);

    std::wstring m_key;
    std::mutex m_lock;   // one dial at a time
    bool m_announced = false;
};
