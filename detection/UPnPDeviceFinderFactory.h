#pragma once
// The UPnP device finder this computer offers the gateway and its wizard.

#include <functional>
#include <memory>

#include "detection/IQxUPnPDeviceFinder.h"

using UPnPFinderFactory = std::function<std::unique_ptr<IQxUPnPDeviceFinder>()>;

// The program's own SSDP finder. (The system's control point is not used:
// its finder reports announcements only, without the events of a device's
// WAN address; where the system's discovery service holds the SSDP port,
// the own finder still hears the answers to its searches.)
std::unique_ptr<IQxUPnPDeviceFinder> CreateUPnPDeviceFinder();
