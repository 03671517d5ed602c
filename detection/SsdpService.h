#pragma once
// A service of a device found by the program's own SSDP finder: actions
// are sent as SOAP requests to its control URL, event subscriptions go
// through the search that found it.

#include <memory>
#include <string>

#include "detection/IQxUPnPService.h"
#include "detection/ISsdpServiceHost.h"
#include "detection/UPnPDescription.h"

class CSsdpService : public IQxUPnPService, public std::enable_shared_from_this<CSsdpService> {
public:
    // deviceKey: the UDN under which the search knows the announced device.
    CSsdpService(upnp::ServiceInfo info, std::string deviceKey, std::weak_ptr<ISsdpServiceHost> host);

    std::wstring ServiceTypeIdentifier() const override;
    HRESULT InvokeAction(const std::wstring& action, std::vector<std::wstring>& outArguments) override;
    HRESULT AddCallback(IQxUPnPServiceCallback* callback) override;

    const upnp::ServiceInfo& GetInfo() const { return m_info; }
    const std::string& GetDeviceKey() const { return m_deviceKey; }

private:
    upnp::ServiceInfo m_info;
    std::string m_deviceKey;
    std::weak_ptr<ISsdpServiceHost> m_host;
};
