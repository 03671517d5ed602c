#pragma once
// A service of a UPnP device: its actions and its events (the shape of the
// system's service interface).

#include <windows.h>

#include <string>
#include <vector>

class IQxUPnPServiceCallback;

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
