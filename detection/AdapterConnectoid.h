#pragma once
// A connection that is one IPv4 address of one network adapter. It finds
// its adapter by instance identifier (the adapter name of the adapter list)
// or by MAC address, reads the adapter's addresses, and turns its local
// address into the external one through its gateway set.

#include <memory>
#include <string>
#include <vector>

#include "detection/Connectoid.h"

class CGatewaySet;
class CIpHelper;

class CAdapterConnectoid : public CConnectoid {
public:
    static constexpr unsigned kMinRemoteDelay = 600;   // seconds

    CAdapterConnectoid();
    CAdapterConnectoid(std::wstring instanceId, std::wstring macAddress, int index);
    ~CAdapterConnectoid() override;

    int GetImageIndex() const override { return 2; }
    std::wstring GetDescription() const override;
    unsigned GetTypeNameId() const override;
    bool GetAddress(std::wstring& address) override;
    bool GetUserName(std::wstring& /*userName*/) const override { return false; }
    void OnDeviceArrival(const GUID& interfaceClass) override;
    void OnDeviceRemoval(const GUID& interfaceClass) override;
    bool CanShowSystemProperties() const override { return !m_instanceId.empty(); }
    // The system's properties of the adapter's connection (the shell's
    // Network Connections folder); false when the folder cannot be listed.
    bool ShowSystemProperties() override;
    void Suspend(bool suspend) override;
    bool Create() override;
    void Close() override;
    void ApplySettings() override;
    void Check() override;
    bool OnConnected(int reason) override;
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;
    bool IsSame(const CConnectoid& other) const override;
    void RefreshName() override;

    // Finds the adapter; true when found.
    bool Locate();
    bool LocateByAdapters();
    bool LocateByAddressTable();
    void BuildName();
    // The adapter's address number Index; false when there is none or it
    // is "0.0.0.0". Any thread: it only queries the system.
    bool GetLocalAddress(std::wstring& address) const;
    // The adapter's IPv4 addresses in order. Any thread.
    bool ListAddresses(std::vector<std::wstring>& addresses) const;

    // One new, not yet created connection per address of each accepted adapter.
    static bool EnumerateAdapters(std::vector<std::unique_ptr<CConnectoid>>& found);

    // The address-change notification of the detection thread (one per
    // process): 0 or the error (50 when the system has none).
    static DWORD RegisterNotification(HANDLE event);
    static void UnregisterNotification();
    // Asks again after each signal.
    static void RenewNotification();

    CGatewaySet& GetGateways() { return *m_gateways; }
    int GetIndex() const { return m_index; }
    unsigned long GetInterfaceIndex() const { return m_interfaceIndex; }
    const std::wstring& GetInstanceId() const { return m_instanceId; }
    const std::wstring& GetMacAddress() const { return m_macAddress; }
    const std::wstring& GetExclusions() const { return m_exclusions; }
    unsigned GetCheckDelay() const { return m_checkDelay; }
    bool IsCheckingChanges() const { return m_checkIpChange; }
    bool IsAcceptingPrivate() const { return m_acceptPrivate; }
    void SetAcceptPrivate(bool accept) { m_acceptPrivate = accept; }
    void SetExclusions(std::wstring exclusions) { m_exclusions = std::move(exclusions); }
    void SetCheck(bool on, unsigned delaySeconds)
    {
        m_checkIpChange = on;
        m_checkDelay = delaySeconds;
    }

private:
    std::shared_ptr<CIpHelper> m_ipHelper;
    std::unique_ptr<CGatewaySet> m_gateways;
    int m_ordinal = 0;
    int m_index = 0;
    unsigned long m_interfaceIndex = 0;
    std::wstring m_instanceId;
    std::wstring m_macAddress;
    std::wstring m_exclusions;
    std::wstring m_friendlyName;
    unsigned m_checkDelay = kMinRemoteDelay;
    bool m_checkIpChange = true;
    bool m_acceptPrivate = false;
    bool m_severalAddresses = false;
    // Set when the adapter list's entry point is missing (error 50).
    bool m_noAdapterList = false;
};
