/*
 * Parses a UPnP device description into a DeviceInfo tree and offers lookups on it.
 * ParseDeviceDescription picks the base URL. ReadDevice then walks the device element recursively,
 * resolving each URL against that base and dropping entries it cannot use. Find searches the
 * finished tree depth first, and ServiceName and IsWanConnectionService classify service types by
 * their name.
 */
#include "detection/UPnPDescription.h"

#include "detection/Ssdp.h"
#include "detection/UPnPHttp.h"
#include "detection/XmlReader.h"

namespace upnp {

namespace {

// An absolute http URL, or empty for anything that is not one.
std::string Absolute(std::string_view base, std::string_view reference)
{
    // A blank reference stays empty rather than resolving to the base itself. A resolved URL that
    // ParseHttpUrl rejects is dropped as well.
    if (TrimAscii(reference).empty())
        return {};
    std::string url = ResolveUrl(base, reference);
    return ParseHttpUrl(url) ? url : std::string();
}

std::optional<DeviceInfo> ReadDevice(const XmlElement& element, std::string_view base)
{
    DeviceInfo device;
    device.deviceType = element.ChildText("deviceType");
    device.udn = element.ChildText("UDN");
    // A device without a UDN is dropped along with its whole subtree.
    if (device.udn.empty())
        return std::nullopt;
    device.modelName = element.ChildText("modelName");
    device.presentationUrl = Absolute(base, element.ChildText("presentationURL"));
    if (const XmlElement* list = element.Child("serviceList")) {
        for (const XmlElement& item : list->children) {
            if (item.name != "service")
                continue;
            ServiceInfo service;
            service.serviceType = item.ChildText("serviceType");
            service.controlUrl = Absolute(base, item.ChildText("controlURL"));
            service.eventSubUrl = Absolute(base, item.ChildText("eventSubURL"));
            // Services without a type are skipped. One whose control or event URL failed to
            // resolve is kept with that URL empty.
            if (!service.serviceType.empty())
                device.services.push_back(std::move(service));
        }
    }
    if (const XmlElement* list = element.Child("deviceList")) {
        for (const XmlElement& item : list->children) {
            if (item.name != "device")
                continue;
            // Embedded devices are read with the same base, so URLs at every depth resolve against
            // the root's base.
            if (auto child = ReadDevice(item, base))
                device.children.push_back(std::move(*child));
        }
    }
    return device;
}

}  // namespace

const DeviceInfo* DeviceInfo::Find(std::string_view target) const
{
    // A device matches through MatchesTarget on its type and UDN, or when its UDN equals the
    // target by EqualsAscii. The parent is checked before its children, and children in document
    // order.
    if (MatchesTarget(target, deviceType, udn) || EqualsAscii(udn, target))
        return this;
    for (const DeviceInfo& child : children) {
        if (const DeviceInfo* found = child.Find(target))
            return found;
    }
    return nullptr;
}

std::optional<DeviceInfo> ParseDeviceDescription(std::string_view xml, std::string_view location)
{
    const auto root = ParseXml(xml);
    if (!root || root->name != "root")
        return std::nullopt;
    const XmlElement* device = root->Child("device");
    if (!device)
        return std::nullopt;
    // An absent URLBase, or one that is not an http URL, falls back to the description's own
    // location.
    std::string base = root->ChildText("URLBase");
    if (base.empty() || !ParseHttpUrl(base))
        base = std::string(location);
    return ReadDevice(*device, base);
}

std::string ServiceName(std::string_view serviceType)
{
    const std::size_t start = serviceType.find("service:");
    if (start == std::string_view::npos)
        return std::string(serviceType);
    // 8 is the length of "service:". For "urn:schemas-upnp-org:service:WANIPConnection:1", rest is
    // "WANIPConnection:1" and the name is "WANIPConnection".
    std::string_view rest = serviceType.substr(start + 8);
    return std::string(rest.substr(0, rest.find(':')));
}

bool IsWanConnectionService(std::string_view serviceType)
{
    const std::string name = ServiceName(serviceType);
    return EqualsAscii(name, "WANIPConnection") || EqualsAscii(name, "WANPPPConnection");
}

}  // namespace upnp
