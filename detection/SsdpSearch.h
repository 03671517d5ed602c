#pragma once
// One asynchronous device search of the program's own SSDP finder, on a
// thread of its own: it sends M-SEARCH, listens to the announcements on
// 239.255.255.250:1900, reads the description of every device that answers
// the target and reports it; a byebye or an announcement that expires
// removes it; event subscriptions of the devices' services run here too.

#include <winsock2.h>
#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "detection/IQxUPnPDeviceFinderCallback.h"
#include "detection/SsdpService.h"
#include "util/UniqueHandle.h"

class CGenaSubscriptions;

class CSsdpSearch : public ISsdpServiceHost, public std::enable_shared_from_this<CSsdpSearch> {
public:
    CSsdpSearch(LONG handle, std::string target, IQxUPnPDeviceFinderCallback* callback);
    CSsdpSearch(const CSsdpSearch&) = delete;
    CSsdpSearch& operator=(const CSsdpSearch&) = delete;
    ~CSsdpSearch() override;

    HRESULT Start();
    // Ends the search and waits for its thread, except when called from
    // one of its own callbacks (the thread then ends after it returns).
    void Stop();
    bool IsOwnThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    HANDLE CancelHandle() const override { return m_stop.get(); }
    HRESULT Subscribe(const std::shared_ptr<CSsdpService>& service, IQxUPnPServiceCallback* callback) override;

private:
    struct Known {
        std::string location;
        std::string udn;  // of the reported device
        ULONGLONG reportedAt = 0;
        ULONGLONG expiresAt = 0;
    };
    struct PendingSubscription {
        std::shared_ptr<CSsdpService> service;
        IQxUPnPServiceCallback* callback;
    };

    void Run();
    void SendSearch();
    void ReadDatagrams(SOCKET s, WSAEVENT event);
    void OnDatagram(const std::string& datagram);
    void Announced(const std::string& key, const std::string& location, int maxAge);
    void Removed(const std::string& key);
    DWORD ExpireDue();
    void RunPendingSubscriptions();

    LONG m_handle;
    std::string m_target;
    IQxUPnPDeviceFinderCallback* m_callback;
    UniqueKernelHandle m_stop;  // manual reset
    UniqueKernelHandle m_wake;  // auto reset: subscriptions asked from another thread
    UniqueSocket m_multicast;   // announcements
    UniqueSocket m_unicast;     // our searches and their answers
    UniqueWsaEvent m_multicastEvent;
    UniqueWsaEvent m_unicastEvent;
    std::unique_ptr<CGenaSubscriptions> m_gena;
    std::map<std::string, Known> m_known;
    std::mutex m_pendingLock;
    std::vector<PendingSubscription> m_pending;
    std::thread m_thread;
};
