#pragma once
// Told of the changes of a UPnP service's evented state variables (the
// shape of the system's service callback).

#include <string>

class IQxUPnPService;

class IQxUPnPServiceCallback {
public:
    virtual ~IQxUPnPServiceCallback() = default;
    virtual void StateVariableChanged(IQxUPnPService& service, const std::wstring& name, const std::wstring& value) = 0;
    // The service stopped sending events (subscription refused or lost).
    virtual void ServiceInstanceDied(IQxUPnPService& service) = 0;
};
