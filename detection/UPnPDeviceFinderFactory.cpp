/*
 * Tries the system's UPnP finder first, and uses the program's own SSDP finder when the system's
 * cannot be created.
 */
#include "detection/UPnPDeviceFinderFactory.h"

#include "detection/SsdpDeviceFinder.h"
#include "detection/SystemUPnPDeviceFinder.h"

std::unique_ptr<IQxUPnPDeviceFinder> CreateUPnPDeviceFinder()
{
    if (auto system = CSystemUPnPDeviceFinder::Create())
        return system;
    return std::make_unique<CSsdpDeviceFinder>();
}
