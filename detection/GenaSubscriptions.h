#pragma once
// The event subscriptions of one SSDP search: a small HTTP listener for
// the devices' NOTIFY messages, the SUBSCRIBE requests, their renewal
// before they expire, and the cancellation when the search ends. Used on
// the search's thread only.

#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "util/UniqueHandle.h"

class CSsdpService;
class IQxUPnPServiceCallback;

class CGenaSubscriptions {
public:
    // cancel: the search's stop event, which ends a pending exchange.
    explicit CGenaSubscriptions(HANDLE cancel);
    CGenaSubscriptions(const CGenaSubscriptions&) = delete;
    CGenaSubscriptions& operator=(const CGenaSubscriptions&) = delete;
    ~CGenaSubscriptions();

    // Subscribes the callback to the service's events (once per service and
    // callback). A refusal tells the callback that no events will come.
    HRESULT Subscribe(const std::shared_ptr<CSsdpService>& service, IQxUPnPServiceCallback* callback);
    // The device left: its subscriptions end without a request.
    void DropDevice(const std::string& deviceKey);
    // Cancels every subscription at the devices (bounded wait).
    void UnsubscribeAll();

    // Signalled when an event message is waiting; none before the first subscription.
    WSAEVENT ListenerEvent() const { return m_listenEvent.get(); }
    // Reads the waiting event messages and tells the callbacks.
    void OnListenerReady();
    // Renews what is due; the milliseconds until the next renewal (INFINITE for none).
    DWORD RenewDue();

private:
    struct Subscription {
        std::shared_ptr<CSsdpService> service;
        IQxUPnPServiceCallback* callback = nullptr;
        std::string sid;
        ULONGLONG renewAt = 0;
        unsigned serial = 0;
    };

    bool EnsureListener(const std::string& deviceHost, std::string& callbackUrl, unsigned serial);
    // SUBSCRIBE, or a renewal when the subscription has a SID; false when refused.
    bool Request(Subscription& subscription);
    void ReadEvent(SOCKET connection);

    HANDLE m_cancel;
    UniqueSocket m_listener;
    UniqueWsaEvent m_listenEvent;
    IN_ADDR m_listenAddress{};
    unsigned short m_port = 0;
    unsigned m_nextSerial = 1;
    std::vector<Subscription> m_subscriptions;
};
