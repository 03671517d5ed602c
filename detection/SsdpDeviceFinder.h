#pragma once
// The program's own UPnP device finder (SSDP over Winsock), for systems
// without the UPnP control point or its discovery service (Wine).

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "detection/IQxUPnPDeviceFinder.h"

class CSsdpSearch;

class CSsdpDeviceFinder : public IQxUPnPDeviceFinder {
public:
    CSsdpDeviceFinder() = default;
    CSsdpDeviceFinder(const CSsdpDeviceFinder&) = delete;
    CSsdpDeviceFinder& operator=(const CSsdpDeviceFinder&) = delete;
    ~CSsdpDeviceFinder() override;

    HRESULT CreateAsyncFind(const std::wstring& target, DWORD flags, IQxUPnPDeviceFinderCallback* callback,
                            LONG& findHandle) override;
    HRESULT StartAsyncFind(LONG findHandle) override;
    HRESULT CancelAsyncFind(LONG findHandle) override;

private:
    std::mutex m_lock;
    std::map<LONG, std::shared_ptr<CSsdpSearch>> m_searches;
    // Searches cancelled from their own callbacks, whose threads end later.
    std::vector<std::shared_ptr<CSsdpSearch>> m_retired;
};
