#pragma once
// Asynchronous UPnP device searches for a device type or a UDN (the shape
// of the system's device finder). The program's own SSDP finder and the
// system's can stand behind it alike.

#include <windows.h>

#include <string>

#include "detection/IQxUPnPDeviceFinderCallback.h"

class IQxUPnPDeviceFinder {
public:
    virtual ~IQxUPnPDeviceFinder() = default;
    // A search for a device type or a UDN; the callback must outlive it.
    virtual HRESULT CreateAsyncFind(const std::wstring& target, DWORD flags, IQxUPnPDeviceFinderCallback* callback,
                                    LONG& findHandle) = 0;
    virtual HRESULT StartAsyncFind(LONG findHandle) = 0;
    // Stops the search; no callback of it runs after this returns (unless
    // called from one of its own callbacks).
    virtual HRESULT CancelAsyncFind(LONG findHandle) = 0;
};
