/*
 * Wraps one IPv4 TCP socket in blocking-style calls built on overlapped I/O and event waits, so
 * that every wait can end on a timeout or on Cancel from another thread. Create must come first:
 * it binds the socket and makes the network event that ConnectAddress, Send and Receive wait on.
 * m_timeout, set by SetTimeout, bounds each of those waits, and the auto-reset cancel event ends
 * whichever wait is running. Failures return false or -1 and leave the reason in WSAGetLastError,
 * which cleanup steps keep intact through CKeepError.
 */
#include "ddns/SyncSocket.h"

#include <ws2tcpip.h>

#include <algorithm>

namespace {

constexpr int kDrainChunk = 256;
// Close reads what the peer already sent before closing; a peer that keeps
// sending is not read forever.
constexpr int kDrainLimit = 64 * 1024;

// Uses two passes: the first call with no buffer returns the byte count needed, and the second
// fills a string of exactly that size. Empty input returns before either call, because a zero
// length would make the first call fail and return 0.
std::string ToAnsi(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Keeps the thread's socket error across cleanup calls.
class CKeepError {
public:
    // Captures the error on construction and puts it back on destruction, so closing handles on a
    // failure path cannot overwrite the error the caller will read.
    CKeepError() : m_error(WSAGetLastError()) {}
    ~CKeepError() { WSASetLastError(m_error); }

private:
    int m_error;
};

}  // namespace

// The event is auto-reset, so one Cancel ends one wait. A Cancel made before a wait still ends the
// next wait.
CSyncSocket::CSyncSocket() : m_cancelEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CSyncSocket::~CSyncSocket()
{
    Close();
}

bool CSyncSocket::Create(std::wstring_view localAddress)
{
    // Closes any earlier socket first and clears a Cancel left over from before, so the new socket
    // starts without a pending cancel.
    Close();
    if (!m_cancelEvent) {
        WSASetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    ResetEvent(m_cancelEvent.get());

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // An empty address binds to INADDR_ANY. Anything that is not a dotted IPv4 literal is refused
    // before any socket is made.
    if (!localAddress.empty() && inet_pton(AF_INET, ToAnsi(localAddress).c_str(), &local.sin_addr) != 1) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    m_socket.reset(WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED));
    if (!m_socket)
        return false;
    m_networkEvent.reset(WSACreateEvent());
    if (!m_networkEvent || bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Keeps the error from WSACreateEvent or bind while the half-built socket is released.
        CKeepError keep;
        m_networkEvent.reset();
        m_socket.reset();
        return false;
    }
    return true;
}

bool CSyncSocket::SetTimeout(DWORD milliseconds)
{
    if (!m_socket) {
        WSASetLastError(WSAEBADF);
        return false;
    }
    const DWORD value = milliseconds;
    if (setsockopt(m_socket.get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&value), sizeof value) != 0 ||
        setsockopt(m_socket.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&value), sizeof value) != 0)
        return false;
    // Stored only when both options were set. The event waits use this value; until it is set they
    // use whatever m_timeout starts at.
    m_timeout = milliseconds;
    return true;
}

bool CSyncSocket::ResolveAddress(std::wstring_view host, in_addr& address)
{
    const std::string name = ToAnsi(host);
    if (inet_pton(AF_INET, name.c_str(), &address) == 1)
        return true;
    // The literal check fails for an empty name, so this gives it a host error of its own instead
    // of passing it to getaddrinfo.
    if (name.empty()) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0 || !found) {
        WSASetLastError(error != 0 ? error : WSAHOST_NOT_FOUND);
        return false;
    }
    // Only the first IPv4 result is used; the list is freed after the address has been copied out.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

bool CSyncSocket::Connect(std::wstring_view host, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!ResolveAddress(host, address.sin_addr))
        return false;
    return CSyncSocket::ConnectAddress(address);
}

bool CSyncSocket::ConnectAddress(const sockaddr_in& address)
{
    if (!m_socket) {
        WSASetLastError(WSAEBADF);
        return false;
    }
    // WSAEventSelect also makes the socket non-blocking, so connect returns WSAEWOULDBLOCK while
    // the handshake runs and the outcome arrives as FD_CONNECT.
    if (WSAEventSelect(m_socket.get(), m_networkEvent.get(), FD_CONNECT) != 0)
        return false;
    bool connected = false;
    if (connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        connected = true;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
        const WSAEVENT events[2] = {m_networkEvent.get(), m_cancelEvent.get()};
        const DWORD wait = WSAWaitForMultipleEvents(2, events, FALSE, m_timeout, FALSE);
        if (wait == WSA_WAIT_EVENT_0) {
            WSANETWORKEVENTS happened{};
            if (WSAEnumNetworkEvents(m_socket.get(), m_networkEvent.get(), &happened) == 0) {
                // The connect result is carried in the FD_CONNECT slot; zero means the handshake
                // succeeded, and this error becomes the caller's last error.
                const int error = happened.iErrorCode[FD_CONNECT_BIT];
                connected = error == 0;
                WSASetLastError(error);
            }
        } else if (wait == WSA_WAIT_EVENT_0 + 1) {
            WSASetLastError(ERROR_CANCELLED);
        } else if (wait == WSA_WAIT_TIMEOUT) {
            WSASetLastError(WSAETIMEDOUT);
        }
    }
    // Whatever the outcome, the event association is removed and the event is reset so later
    // overlapped calls can use the same event. The error chosen above survives these calls.
    CKeepError keep;
    WSAEventSelect(m_socket.get(), nullptr, 0);
    WSAResetEvent(m_networkEvent.get());
    return connected;
}

bool CSyncSocket::CompleteTransfer(WSAOVERLAPPED& overlapped, DWORD& bytes)
{
    const WSAEVENT events[2] = {overlapped.hEvent, m_cancelEvent.get()};
    const DWORD wait = WSAWaitForMultipleEvents(2, events, FALSE, m_timeout, FALSE);
    DWORD flags = 0;
    if (wait == WSA_WAIT_EVENT_0)
        return WSAGetOverlappedResult(m_socket.get(), &overlapped, &bytes, FALSE, &flags) != FALSE;

    // Picks the reported error before any cleanup call can change it.
    const int error = wait == WSA_WAIT_EVENT_0 + 1 ? ERROR_CANCELLED
                      : wait == WSA_WAIT_TIMEOUT   ? WSAETIMEDOUT
                                                   : WSAGetLastError();
    // The transfer is cancelled, and the waiting call below blocks until it has finished. The
    // overlapped structure and buffer live on the caller's stack and must not be in use when this
    // returns.
    CancelIoEx(reinterpret_cast<HANDLE>(m_socket.get()), &overlapped);
    WSAGetOverlappedResult(m_socket.get(), &overlapped, &bytes, TRUE, &flags);
    WSASetLastError(error);
    return false;
}

int CSyncSocket::Send(const void* data, int length)
{
    if (!m_socket) {
        WSASetLastError(WSAEBADF);
        return -1;
    }
    const char* bytes = static_cast<const char*>(data);
    int total = 0;
    while (total < length) {
        // Each pass sends the rest of the data. A partial send such as 300 of 1000 bytes moves
        // total to 300, and the next pass sends the remaining 700.
        WSABUF buffer{static_cast<ULONG>(length - total), const_cast<char*>(bytes + total)};
        WSAOVERLAPPED overlapped{};
        overlapped.hEvent = m_networkEvent.get();
        WSAResetEvent(overlapped.hEvent);
        DWORD sent = 0;
        if (WSASend(m_socket.get(), &buffer, 1, &sent, 0, &overlapped, nullptr) != 0) {
            if (WSAGetLastError() != WSA_IO_PENDING || !CompleteTransfer(overlapped, sent))
                return -1;
        }
        total += static_cast<int>(sent);
    }
    return total;
}

int CSyncSocket::Receive(void* data, int capacity)
{
    if (!m_socket) {
        WSASetLastError(WSAEBADF);
        return -1;
    }
    // A negative capacity becomes a zero-length buffer. A result of 0 means the peer closed its
    // side or nothing was asked for.
    WSABUF buffer{static_cast<ULONG>(std::max(capacity, 0)), static_cast<char*>(data)};
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = m_networkEvent.get();
    WSAResetEvent(overlapped.hEvent);
    DWORD received = 0;
    DWORD flags = 0;
    if (WSARecv(m_socket.get(), &buffer, 1, &received, &flags, &overlapped, nullptr) != 0) {
        if (WSAGetLastError() != WSA_IO_PENDING || !CompleteTransfer(overlapped, received))
            return -1;
    }
    return static_cast<int>(received);
}

void CSyncSocket::Cancel()
{
    if (m_cancelEvent)
        SetEvent(m_cancelEvent.get());
}

void CSyncSocket::Close()
{
    if (m_socket) {
        CKeepError keep;
        // Sends FIN first, then switches to non-blocking mode so the drain below only reads data
        // already received and stops at WSAEWOULDBLOCK.
        shutdown(m_socket.get(), SD_SEND);
        u_long nonBlocking = 1;
        ioctlsocket(m_socket.get(), FIONBIO, &nonBlocking);
        char discard[kDrainChunk];
        // Reads in 256-byte chunks and stops after 64 KiB in all, or when the peer has closed, or
        // on any error.
        for (int drained = 0; drained < kDrainLimit;) {
            const int n = recv(m_socket.get(), discard, kDrainChunk, 0);
            if (n <= 0)
                break;
            drained += n;
        }
        m_socket.reset();
    }
    // The event is released even when there is no socket, so a Create that failed part way leaves
    // nothing behind.
    m_networkEvent.reset();
}
