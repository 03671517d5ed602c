#pragma once
// A UPnP device description: the device tree with the fields a control
// point needs, every URL resolved against URLBase or the description's own
// location. OS-free.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace upnp {

struct ServiceInfo {
    std::string serviceType;  // "urn:schemas-upnp-org:service:WANIPConnection:1"
    std::string controlUrl;   // absolute
    std::string eventSubUrl;  // absolute; empty when the service sends no events
};

struct DeviceInfo {
    std::string deviceType;
    std::string udn;
    std::string modelName;
    std::string presentationUrl;  // absolute; empty when none
    std::vector<ServiceInfo> services;
    std::vector<DeviceInfo> children;

    // This device or the first embedded one (depth first) whose UDN or
    // device type answers the search target.
    const DeviceInfo* Find(std::string_view target) const;
};

// The root device of a description fetched from location. Nothing when
// the text is not XML or has no root device with a UDN.
std::optional<DeviceInfo> ParseDeviceDescription(std::string_view xml, std::string_view location);

// The service name of a service type: the text after "service:" up to the
// next ':' (to the end without one; the whole text without "service:").
std::string ServiceName(std::string_view serviceType);
// A WAN connection service (WANIPConnection or WANPPPConnection, any case).
bool IsWanConnectionService(std::string_view serviceType);

}  // namespace upnp
