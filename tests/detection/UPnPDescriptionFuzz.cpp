// Feeds outside bytes to the device description reader; every URL it
// keeps must be an absolute http:// URL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "detection/UPnPDescription.h"
#include "detection/UPnPHttp.h"

namespace {

// Walks the parsed tree depth first. An empty URL passes, but any non-empty presentation, control
// or event URL that ParseHttpUrl rejects aborts, which the fuzzer reports as a crash.
void Check(const upnp::DeviceInfo& device)
{
    if (!device.presentationUrl.empty() && !upnp::ParseHttpUrl(device.presentationUrl))
        std::abort();
    for (const upnp::ServiceInfo& service : device.services) {
        if ((!service.controlUrl.empty() && !upnp::ParseHttpUrl(service.controlUrl)) ||
            (!service.eventSubUrl.empty() && !upnp::ParseHttpUrl(service.eventSubUrl)))
            std::abort();
    }
    for (const upnp::DeviceInfo& child : device.children)
        Check(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The fixed http location gives relative URLs in the input a base to resolve against. Every
    // description that parses must yield a UDN.
    if (const auto device = upnp::ParseDeviceDescription(text, "http://192.168.1.1:5000/d/desc.xml")) {
        if (device->udn.empty())
            std::abort();
        Check(*device);
        // The result is dropped; the call only runs the type search over whatever tree the input
        // produced.
        device->Find("urn:schemas-upnp-org:device:InternetGatewayDevice:1");
    }
    return 0;
}
