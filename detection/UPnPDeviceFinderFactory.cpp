#include "detection/UPnPDeviceFinderFactory.h"

#include "detection/SsdpDeviceFinder.h"

std::unique_ptr<IQxUPnPDeviceFinder> CreateUPnPDeviceFinder()
{
    return std::make_unique<CSsdpDeviceFinder>();
}
