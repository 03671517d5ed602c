#pragma once
// A device found by the system's UPnP device finder.

#include <wrl/client.h>

#include <memory>

#include "detection/IQxUPnPDevice.h"
#include "detection/SystemUPnPFindState.h"
#include "detection/SystemUPnPInterfaces.h"

class CSystemUPnPDevice : public IQxUPnPDevice {
public:
    CSystemUPnPDevice(Microsoft::WRL::ComPtr<IUPnPDevice> device, std::shared_ptr<CSystemUPnPFindState> search);

    std::wstring UniqueDeviceName() const override;
    std::wstring ModelName() const override;
    std::wstring PresentationURL() const override;
    bool HasChildren() const override;
    // In the order the system's collections enumerate them; items of
    // another kind are skipped.
    std::vector<std::shared_ptr<IQxUPnPDevice>> Children() const override;
    std::vector<std::shared_ptr<IQxUPnPService>> Services() const override;

private:
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IUPnPDevice::*property)(BSTR*)) const;

    Microsoft::WRL::ComPtr<IUPnPDevice> m_device;
    std::shared_ptr<CSystemUPnPFindState> m_search;
};
