#pragma once
// The system's UPnP device finder (the control point of upnp.dll, through
// COM) behind the program's finder interface. The system subscribes to the
// events of the services it finds.

#include <wrl/client.h>

#include <map>
#include <memory>
#include <mutex>

#include "detection/IQxUPnPDeviceFinder.h"
#include "detection/SystemUPnPFindState.h"
#include "detection/SystemUPnPInterfaces.h"

class CSystemUPnPDeviceFinder : public IQxUPnPDeviceFinder {
public:
    // None where the system has no UPnP control point (Wine) or the calling
    // thread has no COM apartment.
    static std::unique_ptr<CSystemUPnPDeviceFinder> Create();

    explicit CSystemUPnPDeviceFinder(Microsoft::WRL::ComPtr<IUPnPDeviceFinder> finder);
    CSystemUPnPDeviceFinder(const CSystemUPnPDeviceFinder&) = delete;
    CSystemUPnPDeviceFinder& operator=(const CSystemUPnPDeviceFinder&) = delete;
    // Cancels the searches still running.
    ~CSystemUPnPDeviceFinder() override;

    HRESULT CreateAsyncFind(const std::wstring& target, DWORD flags, IQxUPnPDeviceFinderCallback* callback,
                            LONG& findHandle) override;
    HRESULT StartAsyncFind(LONG findHandle) override;
    HRESULT CancelAsyncFind(LONG findHandle) override;

private:
    Microsoft::WRL::ComPtr<IUPnPDeviceFinder> m_finder;
    std::mutex m_lock;
    std::map<LONG, std::shared_ptr<CSystemUPnPFindState>> m_searches;
};
