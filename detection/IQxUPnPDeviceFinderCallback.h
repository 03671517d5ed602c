#pragma once
// What a UPnP device search reports (the shape of the system's finder
// callback).

#include <windows.h>

#include <memory>
#include <string>

#include "detection/IQxUPnPDevice.h"

class IQxUPnPDeviceFinderCallback {
public:
    virtual ~IQxUPnPDeviceFinderCallback() = default;
    virtual void DeviceAdded(LONG findHandle, const std::shared_ptr<IQxUPnPDevice>& device) = 0;
    virtual void DeviceRemoved(LONG findHandle, const std::wstring& udn) = 0;
    virtual void SearchComplete(LONG findHandle) = 0;
};
