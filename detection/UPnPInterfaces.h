#pragma once
// The control-point interfaces of UPnP the gateway and its wizard talk to:
// a device finder with asynchronous searches, the callback a search
// reports to, devices, services and the event callback of a service. They
// follow the shape of the system's UPnP control point (finder, finder
// callback, device, service, service callback), so that the program's own
// SSDP finder and the system's can stand behind them alike.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class IQxUPnPService;
class IQxUPnPDevice;

// Told of the changes of a service's evented state variables.
class IQxUPnPServiceCallback {
public:
    virtual ~IQxUPnPServiceCallback() = default;
    virtual void StateVariableChanged(IQxUPnPService& service, const std::wstring& name, const std::wstring& value) = 0;
    // The service stopped sending events (subscription refused or lost).
    virtual void ServiceInstanceDied(IQxUPnPService& service) = 0;
};

class IQxUPnPService {
public:
    virtual ~IQxUPnPService() = default;
    virtual std::wstring ServiceTypeIdentifier() const = 0;
    // Runs an action without input arguments; the output arguments in
    // order. S_OK, or a failure (E_FAIL for a fault or a malformed answer,
    // the Winsock error as an HRESULT for the transport, E_ABORT when the
    // search that found the service is being cancelled).
    virtual HRESULT InvokeAction(const std::wstring& action, std::vector<std::wstring>& outArguments) = 0;
    // Subscribes to the service's events; the callback must outlive the
    // search that found the service. E_NOTIMPL when the service sends none.
    virtual HRESULT AddCallback(IQxUPnPServiceCallback* callback) = 0;
};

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

// Called on a thread of the finder, at any time while the search runs.
class IQxUPnPDeviceFinderCallback {
public:
    virtual ~IQxUPnPDeviceFinderCallback() = default;
    virtual void DeviceAdded(LONG findHandle, const std::shared_ptr<IQxUPnPDevice>& device) = 0;
    virtual void DeviceRemoved(LONG findHandle, const std::wstring& udn) = 0;
    virtual void SearchComplete(LONG findHandle) = 0;
};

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
