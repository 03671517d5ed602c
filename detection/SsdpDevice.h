/*
 * Declares a device of the program's own SSDP finder. It keeps the description's UDN, model name
 * and presentation URL as parsed, and builds its child devices and services once, in the
 * constructor. Children and Services return copies of the pointer vectors, so every caller shares
 * the same child objects.
 */
#pragma once
// A device found by the program's own SSDP finder, made from its
// description (with its embedded devices and services).

#include <memory>
#include <string>

#include "detection/SsdpService.h"
#include "detection/UPnPDescription.h"
#include "detection/IQxUPnPDevice.h"

class CSsdpDevice : public IQxUPnPDevice {
public:
    CSsdpDevice(const upnp::DeviceInfo& info, const std::string& deviceKey, const std::weak_ptr<ISsdpServiceHost>& host);

    std::wstring UniqueDeviceName() const override;
    std::wstring ModelName() const override;
    std::wstring PresentationURL() const override;
    bool HasChildren() const override { return !m_children.empty(); }
    std::vector<std::shared_ptr<IQxUPnPDevice>> Children() const override { return m_children; }
    std::vector<std::shared_ptr<IQxUPnPService>> Services() const override { return m_services; }

private:
    // Kept in UTF-8, as parsed; the wide-string getters convert them on every call.
    std::string m_udn;
    std::string m_modelName;
    std::string m_presentationUrl;
    std::vector<std::shared_ptr<IQxUPnPDevice>> m_children;
    std::vector<std::shared_ptr<IQxUPnPService>> m_services;
};
