#pragma once
// The external address from a UPnP Internet gateway device (a home
// router). It does not poll: while its connection is watched a device
// search runs; each time the device announces itself its WAN connection
// service is asked for the external address, and the service's events
// report a change of that address at once.

#include <mutex>
#include <string>

#include "detection/Gateway.h"
#include "detection/IQxUPnPServiceCallback.h"
#include "detection/UPnPDeviceFinderFactory.h"

class CConnectoid;

class CUPnPGateway : public CGateway, private IQxUPnPDeviceFinderCallback, private IQxUPnPServiceCallback {
public:
    static constexpr wchar_t kInternetGatewayDevice[] = L"urn:schemas-upnp-org:device:InternetGatewayDevice:1";

    explicit CUPnPGateway(CConnectoid* owner, UPnPFinderFactory finderFactory = CreateUPnPDeviceFinder);
    ~CUPnPGateway() override;

    bool IsLocal() const override { return true; }
    std::wstring GetDescription() const override;
    std::wstring GetAddressText() const override;
    bool Initialize() override;
    void Uninitialize() override;
    std::wstring GetName() const override;
    int RunWizard(HWND parent) override { return RunOwnWizard(parent); }
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;
    void Suspend(bool suspend) override;

    std::wstring GetUdn() const;
    void SetUdn(std::wstring udn);
    void SetPresentationHost(std::wstring host);
    bool IsSearching() const { return m_finder != nullptr; }
    bool IsBoundToUdn() const { return m_boundToUdn; }
    // The finder this gateway searches with (its assistant searches with one too).
    const UPnPFinderFactory& GetFinderFactory() const { return m_finderFactory; }

    // The external address a device reports: depth first through its
    // embedded devices, the first WAN connection service that answers a
    // valid dotted address. The service that answered is returned too.
    static HRESULT QueryExternalAddress(IQxUPnPDevice& device, std::wstring& address,
                                        std::shared_ptr<IQxUPnPService>* answered = nullptr);

private:
    void DeviceAdded(LONG findHandle, const std::shared_ptr<IQxUPnPDevice>& device) override;
    void DeviceRemoved(LONG findHandle, const std::wstring& udn) override;
    void SearchComplete(LONG findHandle) override;
    void StateVariableChanged(IQxUPnPService& service, const std::wstring& name, const std::wstring& value) override;
    void ServiceInstanceDied(IQxUPnPService& service) override;

    bool DiscoveryServiceRuns();
    void Log(bool debug, const std::wstring& text) const;

    UPnPFinderFactory m_finderFactory;
    std::unique_ptr<IQxUPnPDeviceFinder> m_finder;
    LONG m_findHandle = 0;
    bool m_boundToUdn = true;
    mutable std::mutex m_infoLock;  // UDN, model name and host change on the finder's thread
    std::wstring m_udn;
    std::wstring m_presentationHost;
};
