/*
 * Keeps GENA event subscriptions for UPnP services found by an SSDP search, and runs a small TCP
 * listener that receives the devices' NOTIFY messages. Subscribe sends the first SUBSCRIBE through
 * Request, and EnsureListener opens the listener on the local address that reaches the device.
 * RenewDue is called repeatedly to renew subscriptions that are due, and OnListenerReady is called
 * when ListenerEvent is signalled to read messages and pass them on to callbacks. Each entry is
 * matched to incoming messages by its SID, and the serial number forms part of the callback path.
 */
#include "detection/GenaSubscriptions.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <optional>

#include "detection/Gena.h"
#include "detection/IQxUPnPServiceCallback.h"
#include "detection/SsdpService.h"
#include "detection/UPnPHttpClient.h"
#include "util/Utf.h"

namespace {

constexpr int kRequestedSeconds = 1800;
constexpr DWORD kExchangeTimeoutMs = 3000;
constexpr DWORD kUnsubscribeTimeoutMs = 1000;
constexpr DWORD kEventReadTimeoutMs = 2000;
constexpr char kEventVariable[] = "ExternalIPAddress";

// Renew at half the granted time (at least a second before it ends).
ULONGLONG RenewTime(int seconds)
{
    const ULONGLONG ms = static_cast<ULONGLONG>(seconds) * 1000;
    // For 1800 granted seconds, ms is 1,800,000, and max(900,000, 1,799,000) schedules the renewal
    // 1,799 s later. For 1 or 0 seconds the fallback of 500 ms applies.
    return GetTickCount64() + std::max<ULONGLONG>(ms / 2, ms > 2000 ? ms - 1000 : 500);
}

}  // namespace

CGenaSubscriptions::CGenaSubscriptions(HANDLE cancel) : m_cancel(cancel) {}

CGenaSubscriptions::~CGenaSubscriptions() = default;

bool CGenaSubscriptions::EnsureListener(const std::string& deviceHost, std::string& callbackUrl, unsigned serial)
{
    IN_ADDR device{}, local{};
    if (!CUPnPHttpClient::Resolve(deviceHost, device) || !CUPnPHttpClient::LocalAddressFor(device, local))
        return false;
    // The listener takes connections only on the address that faces the
    // device (never on a WAN side). Another address is served once no
    // subscription uses the former one any more.
    if (m_listener && m_listenAddress.s_addr != local.s_addr) {
        // A device reached through a different local address is refused while any subscription
        // still depends on the current listener, because its callback URLs name that address.
        if (!m_subscriptions.empty())
            return false;
        m_listener.reset();
        m_listenEvent.reset();
    }
    if (!m_listener) {
        UniqueSocket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        UniqueWsaEvent event(WSACreateEvent());
        sockaddr_in self{};
        self.sin_family = AF_INET;
        self.sin_addr = local;
        int size = sizeof self;
        // Binding with port 0 lets the system pick a port, so getsockname is needed to learn which
        // one was assigned.
        if (!listener || !event || bind(listener.get(), reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
            listen(listener.get(), 8) != 0 ||
            getsockname(listener.get(), reinterpret_cast<sockaddr*>(&self), &size) != 0 ||
            WSAEventSelect(listener.get(), event.get(), FD_ACCEPT) != 0)
            return false;
        m_port = ntohs(self.sin_port);
        m_listenAddress = local;
        m_listener = std::move(listener);
        m_listenEvent = std::move(event);
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &local, text, sizeof text);
    callbackUrl = "http://" + std::string(text) + ":" + std::to_string(m_port) + "/event/" + std::to_string(serial);
    return true;
}

bool CGenaSubscriptions::Request(Subscription& subscription)
{
    const std::string& eventUrl = subscription.service->GetInfo().eventSubUrl;
    const auto url = upnp::ParseHttpUrl(eventUrl);
    if (!url)
        return false;
    std::string request;
    // An empty SID means there is no subscription at the device yet: a new SUBSCRIBE needs a
    // listener and a callback URL, whereas a renewal only names the SID.
    if (subscription.sid.empty()) {
        std::string callbackUrl;
        if (!EnsureListener(url->host, callbackUrl, subscription.serial))
            return false;
        request = upnp::BuildSubscribe(eventUrl, callbackUrl, kRequestedSeconds);
    } else {
        request = upnp::BuildRenew(eventUrl, subscription.sid, kRequestedSeconds);
    }
    CUPnPHttpClient::Answer answer;
    if (request.empty() || FAILED(CUPnPHttpClient::Exchange(*url, request, kExchangeTimeoutMs, m_cancel, answer)))
        return false;
    const auto granted = upnp::ParseSubscribeAnswer(answer.head);
    if (!granted)
        return false;
    // The SID and renewal time are replaced only after the device grants the request, so a failed
    // renewal leaves the old values in place.
    subscription.sid = granted->sid;
    subscription.renewAt = RenewTime(granted->seconds);
    return true;
}

HRESULT CGenaSubscriptions::Subscribe(const std::shared_ptr<CSsdpService>& service, IQxUPnPServiceCallback* callback)
{
    const std::string& eventUrl = service->GetInfo().eventSubUrl;
    // A repeated subscription of the same callback to the same event URL of the same device
    // succeeds without sending a request.
    for (const Subscription& existing : m_subscriptions) {
        if (existing.callback == callback && existing.service->GetInfo().eventSubUrl == eventUrl &&
            existing.service->GetDeviceKey() == service->GetDeviceKey())
            return S_OK;
    }
    Subscription subscription;
    subscription.service = service;
    subscription.callback = callback;
    // The serial is used up even when the request fails, so serials are never reused for later
    // subscriptions.
    subscription.serial = m_nextSerial++;
    // On failure the callback is told right away that no events will come, and the entry is not
    // kept.
    if (!Request(subscription)) {
        callback->ServiceInstanceDied(*service);
        return E_FAIL;
    }
    m_subscriptions.push_back(std::move(subscription));
    return S_OK;
}

void CGenaSubscriptions::DropDevice(const std::string& deviceKey)
{
    // The entries are only removed locally; the device's subscription simply expires.
    std::erase_if(m_subscriptions,
                  [&](const Subscription& s) { return s.service->GetDeviceKey() == deviceKey; });
}

void CGenaSubscriptions::UnsubscribeAll()
{
    for (const Subscription& subscription : m_subscriptions) {
        const std::string& eventUrl = subscription.service->GetInfo().eventSubUrl;
        const auto url = upnp::ParseHttpUrl(eventUrl);
        const std::string request = upnp::BuildUnsubscribe(eventUrl, subscription.sid);
        CUPnPHttpClient::Answer answer;
        if (url && !request.empty())
            CUPnPHttpClient::Exchange(*url, request, kUnsubscribeTimeoutMs, nullptr, answer);
    }
    m_subscriptions.clear();
}

DWORD CGenaSubscriptions::RenewDue()
{
    // next starts at the largest value, so it still means no renewal is pending if no entries
    // remain after the loop.
    ULONGLONG next = ~0ULL;
    for (size_t i = 0; i < m_subscriptions.size();) {
        Subscription& subscription = m_subscriptions[i];
        if (GetTickCount64() >= subscription.renewAt) {
            // A renewal the device refuses (it may have restarted) becomes
            // a new subscription; when that fails too, no events will come.
            if (!Request(subscription)) {
                subscription.sid.clear();
                if (!Request(subscription)) {
                    // The entry is copied before it is erased so the callback can still use it.
                    // The continue leaves i on the entry that moved into this slot.
                    const Subscription lost = subscription;
                    m_subscriptions.erase(m_subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
                    lost.callback->ServiceInstanceDied(*lost.service);
                    continue;
                }
            }
        }
        next = std::min(next, subscription.renewAt);
        ++i;
    }
    if (next == ~0ULL)
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    // An overdue time gives 0. Otherwise the wait is capped at 0x7FFFFFFF ms so the result never
    // equals INFINITE.
    return next <= now ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(next - now, 0x7FFFFFFF));
}

void CGenaSubscriptions::OnListenerReady()
{
    WSANETWORKEVENTS events{};
    // This call clears the recorded FD_ACCEPT and resets the event, so the next connection signals
    // it again.
    WSAEnumNetworkEvents(m_listener.get(), m_listenEvent.get(), &events);
    for (;;) {
        // The listener is non-blocking because of WSAEventSelect, so accept fails once no
        // connection is waiting, which ends the loop.
        UniqueSocket connection(accept(m_listener.get(), nullptr, nullptr));
        if (!connection)
            break;
        ReadEvent(connection.get());
    }
}

void CGenaSubscriptions::ReadEvent(SOCKET connection)
{
    // The accepted socket inherits the listener's event selection: make it
    // a plain blocking socket with a bounded read.
    WSAEventSelect(connection, nullptr, 0);
    u_long blocking = 0;
    ioctlsocket(connection, FIONBIO, &blocking);
    const DWORD timeout = kEventReadTimeoutMs;
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);

    std::string received;
    std::string body;
    std::optional<upnp::HttpHead> head;
    for (;;) {
        char buffer[4096];
        // The loop reads until a whole head and body have arrived, the peer closes, the 2 s
        // timeout expires (n <= 0), or the size limit is passed.
        const int n = recv(connection, buffer, sizeof buffer, 0);
        const bool closed = n <= 0;
        if (n > 0)
            received.append(buffer, static_cast<size_t>(n));
        if (upnp::HeadIsBroken(received) || received.size() > upnp::kMaxHeadSize + upnp::kMaxBodySize)
            break;
        head = upnp::ParseHttpHead(received);
        if (head) {
            const auto state = upnp::ReadBody(*head, std::string_view(received).substr(head->size), closed, body);
            if (state != upnp::BodyState::Incomplete) {
                // A broken body drops the head, so the message counts as unknown and gets the
                // negative reply.
                if (state == upnp::BodyState::Broken)
                    head.reset();
                break;
            }
        }
        if (closed)
            break;
    }
    // Every event of a known subscription is acknowledged, also one that
    // does not carry the address (other variables changed).
    const std::string sid = head ? head->Header("SID").value_or("") : std::string();
    const auto match = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                    [&](const Subscription& s) { return !sid.empty() && s.sid == sid; });
    // Here head is known to be set, because a match requires a non-empty SID, which only comes
    // from a parsed head.
    const bool known = match != m_subscriptions.end() && head->Method() == "NOTIFY";
    const std::string reply = upnp::EventReply(known);
    send(connection, reply.data(), static_cast<int>(reply.size()), 0);
    if (!known)
        return;
    const auto event = upnp::ParseEventMessage(*head, body, kEventVariable);
    if (event) {
        // The matching entry is copied, so the callback runs without an iterator into
        // m_subscriptions.
        const Subscription subscription = *match;
        subscription.callback->StateVariableChanged(*subscription.service, utf::FromUtf8(kEventVariable),
                                                    utf::FromUtf8(event->value));
    }
}
