#pragma once
// What a service found by the program's own SSDP finder asks of the search
// that found it.

#include <windows.h>

#include <memory>

class CSsdpService;
class IQxUPnPServiceCallback;

class ISsdpServiceHost {
public:
    virtual ~ISsdpServiceHost() = default;
    // Set while the search is being cancelled (ends a pending exchange).
    virtual HANDLE CancelHandle() const = 0;
    virtual HRESULT Subscribe(const std::shared_ptr<CSsdpService>& service, IQxUPnPServiceCallback* callback) = 0;
};

