#pragma once
// A UPnP device with its embedded devices and services (the shape of the
// system's device interface).

#include <memory>
#include <string>
#include <vector>

#include "detection/IQxUPnPService.h"

class IQxUPnPDevice {
public:
    virtual ~IQxUPnPDevice() = default;
    virtual std::wstring UniqueDeviceName() const = 0;
    virtual std::wstring ModelName() const = 0;
    virtual std::wstring PresentationURL() const = 0;
    virtual bool HasChildren() const = 0;
    virtual std::vector<std::shared_ptr<IQxUPnPDevice>> Children() const = 0;
    virtual std::vector<std::shared_ptr<IQxUPnPService>> Services() const = 0;
};
