#pragma once
// A service found by the system's UPnP device finder.

#include <wrl/client.h>

#include <memory>

#include "detection/IQxUPnPService.h"
#include "detection/SystemUPnPFindState.h"
#include "detection/SystemUPnPInterfaces.h"

class CSystemUPnPService : public IQxUPnPService {
public:
    CSystemUPnPService(Microsoft::WRL::ComPtr<IUPnPService> service, std::shared_ptr<CSystemUPnPFindState> search);

    std::wstring ServiceTypeIdentifier() const override;
    HRESULT InvokeAction(const std::wstring& action, std::vector<std::wstring>& outArguments) override;
    // The system subscribes to the service's events; they reach the
    // callback until the search that found the service is cancelled.
    HRESULT AddCallback(IQxUPnPServiceCallback* callback) override;

private:
    Microsoft::WRL::ComPtr<IUPnPService> m_service;
    std::shared_ptr<CSystemUPnPFindState> m_search;
};
