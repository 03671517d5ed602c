/*
 * Runs one SSDP search on a dedicated thread. The thread waits on the stop event, a wake event for
 * queued subscriptions, the unicast and multicast sockets, and the subscriptions' event listener.
 * Start opens the sockets and launches Run, which sends M-SEARCH and turns matching answers and
 * alive notices into fetched descriptions and DeviceAdded reports, while byebyes and lapsed
 * max-age become DeviceRemoved. The known-device map is used only on that thread, and
 * subscriptions asked from other threads are queued under a lock and handed over through the wake
 * event.
 */
#include "detection/SsdpSearch.h"

#include <ws2tcpip.h>

#include <algorithm>

#include "detection/GenaSubscriptions.h"
#include "detection/Ssdp.h"
#include "detection/SsdpDevice.h"
#include "detection/UPnPDescription.h"
#include "detection/UPnPHttpClient.h"
#include "util/Utf.h"

namespace {

// Sent as the MX value and also used to time SearchComplete.
constexpr int kSearchMx = 2;
constexpr DWORD kDescriptionTimeoutMs = 5000;
// The several announcements a device sends at once are one report.
constexpr ULONGLONG kRepeatWindowMs = 2000;

// Port 0 lets the system pick one; any failure to create or bind returns an empty socket.
UniqueSocket UdpSocket(unsigned short port, bool reuse)
{
    UniqueSocket s(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    if (!s)
        return s;
    if (reuse) {
        const BOOL on = TRUE;
        setsockopt(s.get(), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    }
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    if (bind(s.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
        s.reset();
    return s;
}

DWORD Until(ULONGLONG when)
{
    const ULONGLONG now = GetTickCount64();
    // Milliseconds left until a GetTickCount64 deadline, 0 once it has passed, capped at
    // 0x7FFFFFFF so it can never equal INFINITE. Example: when = 10500 and now = 10000 give 500.
    return when <= now ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(when - now, 0x7FFFFFFF));
}

}  // namespace

CSsdpSearch::CSsdpSearch(LONG handle, std::string target, IQxUPnPDeviceFinderCallback* callback)
    : m_handle(handle), m_target(std::move(target)), m_callback(callback),
      m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
}

// A joinable std::thread terminates the program when destroyed, so a thread left running by a Stop
// from its own callback is detached.
CSsdpSearch::~CSsdpSearch()
{
    Stop();
    if (m_thread.joinable())
        m_thread.detach();  // only when the last owner let go inside a callback of this search
}

HRESULT CSsdpSearch::Start()
{
    // A second Start on a running search changes nothing.
    if (m_thread.joinable())
        return S_OK;
    // Either event from the constructor may have failed to be created.
    if (!m_stop || !m_wake)
        return E_OUTOFMEMORY;
    m_unicast = UdpSocket(0, false);
    m_unicastEvent.reset(WSACreateEvent());
    // The unicast socket is required. WSAEventSelect also makes it non-blocking, which the read
    // loop relies on to stop at an empty queue.
    if (!m_unicast || !m_unicastEvent || WSAEventSelect(m_unicast.get(), m_unicastEvent.get(), FD_READ) != 0)
        return HRESULT_FROM_WIN32(WSAGetLastError());
    const DWORD ttl = 2;
    // A TTL of 2 lets the multicast M-SEARCH cross one router; a failure to set it is ignored.
    setsockopt(m_unicast.get(), IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl);

    // Announcements: without the shared port (another control point holds
    // it alone) the search still hears the answers to its own requests.
    m_multicast = UdpSocket(upnp::kSsdpPort, true);
    if (m_multicast) {
        ip_mreq group{};
        inet_pton(AF_INET, upnp::kSsdpAddress, &group.imr_multiaddr);
        m_multicastEvent.reset(WSACreateEvent());
        if (setsockopt(m_multicast.get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&group),
                       sizeof group) != 0 ||
            !m_multicastEvent || WSAEventSelect(m_multicast.get(), m_multicastEvent.get(), FD_READ) != 0) {
            // A failure to join the group or arm its event drops back to unicast answers only, and
            // Run then leaves this handle out.
            m_multicast.reset();
            m_multicastEvent.reset();
        }
    }
    // Subscriptions get the stop event so that their network calls end with the search.
    m_gena = std::make_unique<CGenaSubscriptions>(m_stop.get());
    m_thread = std::thread([this] { Run(); });
    return S_OK;
}

void CSsdpSearch::Stop()
{
    if (m_stop)
        SetEvent(m_stop.get());
    if (m_thread.joinable() && !IsOwnThread())
        m_thread.join();
}

HRESULT CSsdpSearch::Subscribe(const std::shared_ptr<CSsdpService>& service, IQxUPnPServiceCallback* callback)
{
    // Once stopped, no new subscription is accepted or queued.
    if (WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0)
        return E_ABORT;
    // On the search thread the subscription runs at once; other threads queue it and signal the
    // auto-reset wake event.
    if (IsOwnThread())
        return m_gena->Subscribe(service, callback);
    std::lock_guard guard(m_pendingLock);
    m_pending.push_back({service, callback});
    SetEvent(m_wake.get());
    return S_OK;
}

void CSsdpSearch::RunPendingSubscriptions()
{
    std::vector<PendingSubscription> pending;
    {
        std::lock_guard guard(m_pendingLock);
        pending.swap(m_pending);
    }
    for (const PendingSubscription& p : pending)
        m_gena->Subscribe(p.service, p.callback);
}

void CSsdpSearch::SendSearch()
{
    const std::string request = upnp::BuildSearchRequest(m_target, kSearchMx);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(upnp::kSsdpPort);
    inet_pton(AF_INET, upnp::kSsdpAddress, &to.sin_addr);
    // UDP may lose one; devices answer each.
    for (int i = 0; i < 2; ++i)
        sendto(m_unicast.get(), request.data(), static_cast<int>(request.size()), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to);
}

void CSsdpSearch::Run()
{
    SendSearch();
    // (2 + 1) * 1000: SearchComplete is due 3000 ms after the first M-SEARCH, one second beyond
    // the delay the devices may choose.
    ULONGLONG completeAt = GetTickCount64() + (kSearchMx + 1) * 1000;
    for (;;) {
        HANDLE handles[5];
        DWORD count = 0;
        handles[count++] = m_stop.get();
        handles[count++] = m_wake.get();
        handles[count++] = m_unicastEvent.get();
        // Absent handles get MAXDWORD, which equals WAIT_FAILED; that result breaks the loop
        // first, so it never selects a handler.
        const DWORD multicastIndex = m_multicast ? count : MAXDWORD;
        if (m_multicast)
            handles[count++] = m_multicastEvent.get();
        const DWORD listenerIndex = m_gena->ListenerEvent() ? count : MAXDWORD;
        if (m_gena->ListenerEvent())
            handles[count++] = m_gena->ListenerEvent();

        // ExpireDue also removes devices whose time ran out, so it runs on every pass before the
        // wait.
        DWORD timeout = std::min(m_gena->RenewDue(), ExpireDue());
        if (completeAt)
            timeout = std::min(timeout, Until(completeAt));
        // A stop during the previous pass ends the loop before blocking again.
        if (WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0)
            break;
        const DWORD wait = WaitForMultipleObjects(count, handles, FALSE, timeout);
        // Index 0 is the stop event; a failed wait ends the search too.
        if (wait == WAIT_OBJECT_0 || wait == WAIT_FAILED)
            break;
        if (wait == WAIT_OBJECT_0 + 1)
            RunPendingSubscriptions();
        else if (wait == WAIT_OBJECT_0 + 2)
            ReadDatagrams(m_unicast.get(), m_unicastEvent.get());
        else if (wait == WAIT_OBJECT_0 + multicastIndex)
            ReadDatagrams(m_multicast.get(), m_multicastEvent.get());
        else if (wait == WAIT_OBJECT_0 + listenerIndex)
            m_gena->OnListenerReady();
        // SearchComplete is sent once; a completeAt of 0 keeps it from being sent again and drops
        // its deadline from the timeout.
        if (completeAt && GetTickCount64() >= completeAt) {
            completeAt = 0;
            m_callback->SearchComplete(m_handle);
        }
    }
    // Subscriptions are cancelled on this thread after the loop, as the subscriptions object is
    // driven here.
    m_gena->UnsubscribeAll();
}

void CSsdpSearch::ReadDatagrams(SOCKET s, WSAEVENT event)
{
    WSANETWORKEVENTS events{};
    // Resets the WSA event; the loop then drains every queued datagram, since a later datagram may
    // not signal it again.
    WSAEnumNetworkEvents(s, event, &events);
    for (;;) {
        char buffer[8192];
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) {
            // A datagram that does not fit the buffer is discarded by Winsock; reading goes on
            // with the next.
            if (n < 0 && WSAGetLastError() == WSAEMSGSIZE)
                continue;  // oversized datagrams are nothing of ours
            break;
        }
        OnDatagram(std::string(buffer, static_cast<size_t>(n)));
        // Each datagram may start a description fetch, so a stop is honoured between datagrams.
        if (WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0)
            break;
    }
}

void CSsdpSearch::OnDatagram(const std::string& datagram)
{
    const auto message = upnp::ParseSsdpMessage(datagram);
    if (!message)
        return;
    using Kind = upnp::SsdpMessage::Kind;
    // Devices are keyed by the UDN part of the USN, so all announcements of one device share an
    // entry.
    const std::string key = upnp::UdnOfUsn(message->usn);
    switch (message->kind) {
    case Kind::Response:
    case Kind::Alive:
        if (upnp::MatchesTarget(m_target, message->target, message->usn))
            Announced(key, message->location, message->maxAge);
        break;
    case Kind::ByeBye:
        Removed(key);
        break;
    // M-SEARCH requests from other control points are ignored.
    case Kind::Search:
        break;
    }
}

void CSsdpSearch::Announced(const std::string& key, const std::string& location, int maxAge)
{
    const ULONGLONG now = GetTickCount64();
    // Max-age is taken as at least 10 s, plus 5 s of grace. Example: a max-age of 1800 expires
    // 1,805,000 ms from now, and a max-age of 0 expires 15,000 ms from now.
    const ULONGLONG expiresAt = now + static_cast<ULONGLONG>(std::max(maxAge, 10)) * 1000 + 5000;
    // A repeat from the same location within 2 s of the first report only extends the expiry.
    // reportedAt is not updated here, so the window counts from that report.
    if (const auto it = m_known.find(key);
        it != m_known.end() && it->second.location == location && now - it->second.reportedAt < kRepeatWindowMs) {
        it->second.expiresAt = expiresAt;
        return;
    }
    CUPnPHttpClient::Answer answer;
    // The fetch can be cut short by the stop event. A failure or a status other than 200 drops
    // this announcement, and the next one tries again.
    if (FAILED(CUPnPHttpClient::Get(location, kDescriptionTimeoutMs, m_stop.get(), answer)) ||
        answer.head.Status() != 200)
        return;
    const auto root = upnp::ParseDeviceDescription(answer.body, location);
    // Only the device matching the target, anywhere in the description's tree, is reported.
    const upnp::DeviceInfo* found = root ? root->Find(m_target) : nullptr;
    if (!found)
        return;
    const auto it = m_known.find(key);
    if (it != m_known.end() && it->second.location != location)
        m_gena->DropDevice(key);  // a new description: the device restarted elsewhere
    m_known[key] = Known{location, found->udn, now, expiresAt};
    // Services hold the search weakly, so a reported device never keeps its search alive.
    const std::weak_ptr<ISsdpServiceHost> host = std::static_pointer_cast<ISsdpServiceHost>(shared_from_this());
    const auto device = std::make_shared<CSsdpDevice>(*found, key, host);
    // Reported again for every announcement outside the repeat window, even when the device is
    // already known.
    m_callback->DeviceAdded(m_handle, device);
}

void CSsdpSearch::Removed(const std::string& key)
{
    const auto it = m_known.find(key);
    if (it == m_known.end())
        return;
    // Copied before erase, which would destroy the entry holding it.
    const std::string udn = it->second.udn;
    m_known.erase(it);
    m_gena->DropDevice(key);
    m_callback->DeviceRemoved(m_handle, utf::FromUtf8(udn));
}

DWORD CSsdpSearch::ExpireDue()
{
    // ~0 marks "nothing known", which turns into an INFINITE wait.
    ULONGLONG next = ~0ULL;
    std::vector<std::string> expired;
    for (const auto& [key, known] : m_known) {
        if (GetTickCount64() >= known.expiresAt)
            expired.push_back(key);
        else
            next = std::min(next, known.expiresAt);
    }
    // Removed erases from m_known, so removal waits until the walk over the map is finished.
    for (const std::string& key : expired)
        Removed(key);
    return next == ~0ULL ? INFINITE : Until(next);
}
