/*
 * Provides a blocking-style TCP socket built on overlapped Winsock calls. Each connect, send and
 * receive starts an overlapped operation on the shared network event; if the operation is pending,
 * CompleteTransfer waits on that event and the cancel event for at most m_timeout. Create must
 * come first, because the other operations fail with WSAEBADF without a socket. Connect resolves
 * the host and hands the address to ConnectAddress. Send and Receive keep m_unanswered up to date,
 * and Close uses it to decide whether to shut down and drain before releasing the socket.
 */
#include "net/SyncSocket.h"

#include <mswsock.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "util/Ansi.h"

namespace {

// The size of each non-blocking read while Close drains, and of the stack buffer that read uses.
constexpr int kDrainChunk = 256;
// Close reads what the peer already sent before closing; a peer that keeps
// sending is not read forever.
constexpr int kDrainLimit = 64 * 1024;

// ConnectEx, looked up once: an overlapped connect waits for the connection
// and the cancel event in one call, without switching the socket to event
// selection and back.
LPFN_CONNECTEX FindConnectEx(SOCKET socket)
{
    // The lambda runs only on the first call, so the pointer looked up through the first socket
    // passed is returned for every later socket. A failed lookup is cached as null too, and
    // ConnectAddress then reports WSAEOPNOTSUPP.
    static const LPFN_CONNECTEX found = [socket] {
        GUID id = WSAID_CONNECTEX;
        LPFN_CONNECTEX function = nullptr;
        DWORD bytes = 0;
        if (WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function, sizeof function, &bytes,
                     nullptr, nullptr) != 0)
            return LPFN_CONNECTEX{};
        return function;
    }();
    return found;
}

// Keeps the thread's socket error across cleanup calls.
class CKeepError {
public:
    // Captures the error at construction, so calls made during cleanup, such as releasing the
    // socket, cannot overwrite the reason the caller will read.
    CKeepError() : m_error(WSAGetLastError()) {}
    ~CKeepError() { WSASetLastError(m_error); }

private:
    int m_error;
};

}  // namespace

// Both events are created once and reused for every socket Create makes. The cancel event is
// auto-reset, so one Cancel ends only one wait. A failure to create either event is reported later
// by Create.
CSyncSocket::CSyncSocket()
    : m_networkEvent(WSACreateEvent()), m_cancelEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
}

CSyncSocket::~CSyncSocket()
{
    Close();
}

bool CSyncSocket::Create(std::wstring_view localAddress)
{
    // Closing first lets Create be called again on the same object. The cancel event is not
    // touched, so a pending Cancel survives.
    Close();
    if (!m_cancelEvent || !m_networkEvent) {
        WSASetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!localAddress.empty() && inet_pton(AF_INET, ToAnsi(localAddress).c_str(), &local.sin_addr) != 1) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    m_socket.reset(WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED));
    if (!m_socket)
        return false;
    // Bound even to any address: an overlapped connect needs a bound socket.
    if (bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Keeps bind's error while the socket handle is released.
        CKeepError keep;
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
    // The value is only stored; the next wait in CompleteTransfer uses it.
    m_timeout = milliseconds;
    return true;
}

bool CSyncSocket::ResolveAddress(std::wstring_view host, in_addr& address)
{
    const std::string name = ToAnsi(host);
    // A dotted address is taken as is; only other text is looked up as a name.
    if (inet_pton(AF_INET, name.c_str(), &address) == 1)
        return true;
    if (name.empty()) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // getaddrinfo returns its error instead of setting the thread's error, so the error is copied
    // there to follow the class's convention.
    if (error != 0 || !found) {
        WSASetLastError(error != 0 ? error : WSAHOST_NOT_FOUND);
        return false;
    }
    // Only the first result is used. With AF_INET hints, each entry is a sockaddr_in.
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
    const LPFN_CONNECTEX connectEx = FindConnectEx(m_socket.get());
    if (!connectEx) {
        WSASetLastError(WSAEOPNOTSUPP);
        return false;
    }
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = m_networkEvent.get();
    DWORD unused = 0;
    // On immediate success the wait is skipped. A pending connect is awaited with the time-out and
    // the cancel event. Any other error returns false with the thread's error already set by
    // ConnectEx.
    if (!connectEx(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address, nullptr, 0, &unused,
                   &overlapped) &&
        (WSAGetLastError() != ERROR_IO_PENDING || !CompleteTransfer(overlapped, unused)))
        return false;
    // Without this the socket does not know it is connected (shutdown and
    // getpeername would fail).
    return setsockopt(m_socket.get(), SOL_SOCKET, SO_UPDATE_CONNECT_CONTEXT, nullptr, 0) == 0;
}

bool CSyncSocket::CompleteTransfer(WSAOVERLAPPED& overlapped, DWORD& bytes)
{
    const WSAEVENT events[2] = {overlapped.hEvent, m_cancelEvent.get()};
    // Returns for whichever comes first: the operation's event (index 0) or the cancel event
    // (index 1). Because the cancel event is auto-reset, a wait that sees it consumes that Cancel.
    const DWORD wait = WSAWaitForMultipleEvents(2, events, FALSE, m_timeout, FALSE);
    DWORD flags = 0;
    if (wait == WSA_WAIT_EVENT_0)
        return WSAGetOverlappedResult(m_socket.get(), &overlapped, &bytes, FALSE, &flags) != FALSE;

    // The reason is chosen before cancelling, because the calls below can change the thread's
    // error. For example, a wait that returns WSA_WAIT_TIMEOUT after m_timeout ms is reported as
    // WSAETIMEDOUT.
    const int error = wait == WSA_WAIT_EVENT_0 + 1 ? ERROR_CANCELLED
                      : wait == WSA_WAIT_TIMEOUT   ? WSAETIMEDOUT
                                                   : WSAGetLastError();
    CancelIoEx(reinterpret_cast<HANDLE>(m_socket.get()), &overlapped);
    // Waits, with no time-out, for the cancelled operation to finish, so it no longer uses the
    // caller's buffer or the OVERLAPPED on the stack once this returns.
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
    // Loops because an overlapped send may complete with fewer bytes than asked; each pass sends
    // the rest, starting where the last pass ended.
    while (total < length) {
        WSABUF buffer{static_cast<ULONG>(length - total), const_cast<char*>(bytes + total)};
        WSAOVERLAPPED overlapped{};
        overlapped.hEvent = m_networkEvent.get();  // reset by the send itself
        DWORD sent = 0;
        if (WSASend(m_socket.get(), &buffer, 1, &sent, 0, &overlapped, nullptr) != 0) {
            if (WSAGetLastError() != WSA_IO_PENDING || !CompleteTransfer(overlapped, sent))
                return -1;
        }
        total += static_cast<int>(sent);
    }
    // Records that the peer owes a reply, which makes Close shut down and drain instead of closing
    // at once.
    if (total > 0)
        m_unanswered = true;
    return total;
}

int CSyncSocket::Receive(void* data, int capacity)
{
    if (!m_socket) {
        WSASetLastError(WSAEBADF);
        return -1;
    }
    // A negative capacity becomes 0 rather than a huge unsigned length.
    WSABUF buffer{static_cast<ULONG>(std::max(capacity, 0)), static_cast<char*>(data)};
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = m_networkEvent.get();  // reset by the receive itself
    DWORD received = 0;
    DWORD flags = 0;
    if (WSARecv(m_socket.get(), &buffer, 1, &received, &flags, &overlapped, nullptr) != 0) {
        if (WSAGetLastError() != WSA_IO_PENDING || !CompleteTransfer(overlapped, received))
            return -1;
    }
    // Any data from the peer clears the flag; 0 bytes, meaning the peer closed, leaves it
    // unchanged.
    if (received > 0)
        m_unanswered = false;
    return static_cast<int>(received);
}

void CSyncSocket::Cancel()
{
    // Signals the auto-reset event. If no wait is active, the signal stays set until the next wait
    // consumes it.
    if (m_cancelEvent)
        SetEvent(m_cancelEvent.get());
}

void CSyncSocket::ResetCancel()
{
    if (m_cancelEvent)
        ResetEvent(m_cancelEvent.get());
}

void CSyncSocket::Close()
{
    if (!m_socket)
        return;
    CKeepError keep;
    // Closing with unread data resets the connection, which may throw away
    // what was sent last if the peer has not taken it yet. When the peer has
    // answered since, it has everything and the socket simply closes.
    if (m_unanswered) {
        // Sends the end of the stream, then reads without blocking whatever has already arrived,
        // up to kDrainLimit bytes, so that unread data does not turn the close into a reset.
        shutdown(m_socket.get(), SD_SEND);
        u_long nonBlocking = 1;
        ioctlsocket(m_socket.get(), FIONBIO, &nonBlocking);
        char discard[kDrainChunk];
        for (int drained = 0; drained < kDrainLimit;) {
            const int n = recv(m_socket.get(), discard, kDrainChunk, 0);
            // Stops when the peer has closed (0), on an error, or when nothing more is waiting,
            // which a non-blocking recv reports as an error.
            if (n <= 0)
                break;
            drained += n;
        }
    }
    m_socket.reset();
    m_unanswered = false;
}
