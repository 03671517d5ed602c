/*
 * Performs one HTTP request and answer with a device over IPv4 TCP in a call that blocks its
 * thread, and also offers helpers for name lookup and local address choice. Exchange puts the
 * socket into event mode, connects without blocking, then loops: it waits for the socket or the
 * cancel event, sends what is left of the request, and drains the socket. It then reparses
 * everything received with the upnp parsers until the body is complete. One deadline, set at the
 * start, bounds the whole exchange. Get builds a GET request for a URL and hands it to Exchange.
 */
#include "detection/UPnPHttpClient.h"

#include <ws2tcpip.h>

#include "net/SyncSocket.h"
#include "util/UniqueHandle.h"
#include "util/Utf.h"

namespace {

// Waits for the socket's event or the cancel event until the deadline.
HRESULT WaitReady(WSAEVENT ready, HANDLE cancel, ULONGLONG deadline)
{
    // The remaining time is recomputed from the fixed deadline on each wait, so repeated waits
    // never stretch the total past timeoutMs.
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
        return HRESULT_FROM_WIN32(WSAETIMEDOUT);
    HANDLE handles[2] = {ready, cancel};
    // A null cancel handle means the wait is on the socket event alone.
    const DWORD count = cancel ? 2 : 1;
    const DWORD wait = WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(deadline - now));
    // When both handles are signalled, the lowest index is reported, so socket readiness wins over
    // cancel.
    if (wait == WAIT_OBJECT_0)
        return S_OK;
    if (wait == WAIT_OBJECT_0 + 1)
        return E_ABORT;
    return HRESULT_FROM_WIN32(wait == WAIT_TIMEOUT ? WSAETIMEDOUT : GetLastError());
}

HRESULT LastSocketError() { return HRESULT_FROM_WIN32(WSAGetLastError()); }

}  // namespace

bool CUPnPHttpClient::Resolve(const std::string& host, IN_ADDR& address)
{
    return CSyncSocket::ResolveAddress(utf::FromUtf8(host), address);
}

bool CUPnPHttpClient::LocalAddressFor(const IN_ADDR& remote, IN_ADDR& local)
{
    // Connecting a UDP socket sends no packet; it only makes the system choose a route, and
    // getsockname then reports that route's source address.
    UniqueSocket probe(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    if (!probe)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(1900);
    to.sin_addr = remote;
    if (connect(probe.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return false;
    sockaddr_in self{};
    int size = sizeof self;
    // An unspecified (zero) source address counts as failure.
    if (getsockname(probe.get(), reinterpret_cast<sockaddr*>(&self), &size) != 0 || self.sin_addr.s_addr == 0)
        return false;
    local = self.sin_addr;
    return true;
}

HRESULT CUPnPHttpClient::Exchange(const upnp::HttpUrl& url, const std::string& request, DWORD timeoutMs, HANDLE cancel,
                                  Answer& answer)
{
    // The deadline is set before the name lookup, so the time the lookup takes counts against
    // timeoutMs.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(url.port);
    if (!Resolve(url.host, to.sin_addr))
        return HRESULT_FROM_WIN32(WSAHOST_NOT_FOUND);
    UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    UniqueWsaEvent ready(WSACreateEvent());
    if (!s || !ready)
        return LastSocketError();
    // WSAEventSelect also makes the socket non-blocking, so connect normally fails with
    // WSAEWOULDBLOCK and its outcome arrives later as FD_CONNECT.
    if (WSAEventSelect(s.get(), ready.get(), FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0)
        return LastSocketError();
    if (connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
        return LastSocketError();

    size_t sent = 0;
    std::string received;
    bool connected = false;
    for (;;) {
        if (HRESULT hr = WaitReady(ready.get(), cancel, deadline); FAILED(hr))
            return hr;
        WSANETWORKEVENTS events{};
        // Enumerating resets the event and reports each network event once per signal.
        if (WSAEnumNetworkEvents(s.get(), ready.get(), &events) != 0)
            return LastSocketError();
        if (events.lNetworkEvents & FD_CONNECT) {
            if (events.iErrorCode[FD_CONNECT_BIT] != 0)
                return HRESULT_FROM_WIN32(events.iErrorCode[FD_CONNECT_BIT]);
            connected = true;
        }
        // Sending starts only after FD_CONNECT; a partial send keeps its offset and the rest goes
        // out on a later round.
        if (connected && sent < request.size()) {
            const int n = send(s.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (WSAGetLastError() != WSAEWOULDBLOCK)
                return LastSocketError();
        }
        bool closed = (events.lNetworkEvents & FD_CLOSE) != 0;
        if (events.lNetworkEvents & (FD_READ | FD_CLOSE)) {
            char buffer[4096];
            // Reads until the socket has nothing left, because FD_CLOSE is reported once while
            // data may still be waiting.
            for (;;) {
                const int n = recv(s.get(), buffer, sizeof buffer, 0);
                if (n > 0) {
                    received.append(buffer, static_cast<size_t>(n));
                    // The buffer is capped a little above the head and body caps combined, so a
                    // device cannot make it grow without end.
                    if (received.size() > upnp::kMaxHeadSize + upnp::kMaxBodySize + 64)
                        return E_FAIL;
                    continue;
                }
                if (n == 0)
                    closed = true;
                else if (WSAGetLastError() != WSAEWOULDBLOCK)
                    closed = true;
                break;
            }
        }
        // The whole buffer is reparsed each round, because the parsers keep no state between
        // calls.
        if (upnp::HeadIsBroken(received))
            return E_FAIL;
        if (auto head = upnp::ParseHttpHead(received)) {
            // ReadBody writes answer.body even on rounds that end Incomplete, so after a failure
            // it may hold partial data.
            const auto state = upnp::ReadBody(*head, std::string_view(received).substr(head->size), closed, answer.body);
            if (state == upnp::BodyState::Broken)
                return E_FAIL;
            if (state == upnp::BodyState::Complete) {
                answer.head = std::move(*head);
                return S_OK;
            }
        }
        // A close with nothing received reports a connection reset; a close after a partial or
        // unusable answer gives E_FAIL.
        if (closed)
            return received.empty() ? HRESULT_FROM_WIN32(WSAECONNRESET) : E_FAIL;
    }
}

HRESULT CUPnPHttpClient::Get(const std::string& url, DWORD timeoutMs, HANDLE cancel, Answer& answer)
{
    const auto parsed = upnp::ParseHttpUrl(url);
    if (!parsed)
        return E_INVALIDARG;
    // "CONNECTION: close" asks the device to end the connection after answering, which also lets a
    // body with neither Content-Length nor chunks end at the close.
    const std::string request = "GET " + parsed->path + " HTTP/1.1\r\nHOST: " + upnp::HostHeader(*parsed) +
                                "\r\nACCEPT: text/xml\r\nCONNECTION: close\r\n\r\n";
    return Exchange(*parsed, request, timeoutMs, cancel, answer);
}
