#pragma once
// The UPnP device finder this computer offers the gateway and its wizard.

#include <functional>
#include <memory>

#include "detection/IQxUPnPDeviceFinder.h"

using UPnPFinderFactory = std::function<std::unique_ptr<IQxUPnPDeviceFinder>()>;

// The system's finder where the system has one (it subscribes to the WAN
// service's events itself), otherwise the program's own SSDP finder (Wine:
// the system's is not registered there).
std::unique_ptr<IQxUPnPDeviceFinder> CreateUPnPDeviceFinder();
