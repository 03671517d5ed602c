/*
 * Builds a device tree from a parsed description and converts its stored UTF-8 strings to wide
 * strings on each getter call.
 */
#include "detection/SsdpDevice.h"

#include "util/Utf.h"

CSsdpDevice::CSsdpDevice(const upnp::DeviceInfo& info, const std::string& deviceKey,
                         const std::weak_ptr<ISsdpServiceHost>& host)
    : m_udn(info.udn), m_modelName(info.modelName), m_presentationUrl(info.presentationUrl)
{
    // Each child device and service gets the same device key and host as the root, so everything
    // under one announcement shares the search's key.
    for (const upnp::DeviceInfo& child : info.children)
        m_children.push_back(std::make_shared<CSsdpDevice>(child, deviceKey, host));
    for (const upnp::ServiceInfo& service : info.services)
        m_services.push_back(std::make_shared<CSsdpService>(service, deviceKey, host));
}

std::wstring CSsdpDevice::UniqueDeviceName() const { return utf::FromUtf8(m_udn); }
std::wstring CSsdpDevice::ModelName() const { return utf::FromUtf8(m_modelName); }
std::wstring CSsdpDevice::PresentationURL() const { return utf::FromUtf8(m_presentationUrl); }
