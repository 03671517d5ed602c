#pragma once
// A TCP socket for worker threads: every connect, send and receive waits at
// most one time-out and ends at once, with ERROR_CANCELLED, when another
// thread calls Cancel. Clients of line protocols derive from it.
//
// Failures answer false or -1 and leave the reason in the thread's socket
// error (WSAGetLastError).

#include "util/UniqueHandle.h"  // <winsock2.h> before <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

class CSyncSocket {
public:
    static constexpr DWORD kDefaultTimeout = 10000;

    CSyncSocket();
    virtual ~CSyncSocket();
    CSyncSocket(const CSyncSocket&) = delete;
    CSyncSocket& operator=(const CSyncSocket&) = delete;

    // An overlapped IPv4 TCP socket bound to the dotted local address (any
    // address when empty) and port 0. On failure nothing stays open. A
    // Cancel that came before still ends the first wait.
    bool Create(std::wstring_view localAddress = {});
    // The time-out of connecting, sending and receiving. Fails with
    // WSAEBADF without a socket.
    bool SetTimeout(DWORD milliseconds);
    DWORD GetTimeout() const { return m_timeout; }

    virtual bool ConnectAddress(const sockaddr_in& address);
    // A dotted address or a host name (the first IPv4 address it resolves to).
    virtual bool Connect(std::wstring_view host, uint16_t port);

    // Sends all bytes: the count, or -1.
    int Send(const void* data, int length);
    // One receive: the byte count, 0 when the peer closed, or -1.
    int Receive(void* buffer, int capacity);

    // Ends the current or next wait with ERROR_CANCELLED. Any thread.
    void Cancel();
    // Forgets a Cancel left over from an earlier operation. Called by the
    // thread that cancels, before it starts the worker of a new operation
    // (were the worker to do it, a Cancel that came first would be lost).
    void ResetCancel();
    // Closes the socket; when something sent has not been answered yet, the
    // connection is shut down gracefully first.
    void Close();
    bool IsOpen() const { return static_cast<bool>(m_socket); }

    // The IPv4 address of a dotted address or host name (converted to the
    // ANSI code page first). False with the resolver's error.
    static bool ResolveAddress(std::wstring_view host, in_addr& address);

private:
    // Waits for an overlapped transfer; on time-out or cancel the transfer
    // is cancelled and awaited, so that it no longer uses the buffer.
    bool CompleteTransfer(WSAOVERLAPPED& overlapped, DWORD& bytes);

    UniqueSocket m_socket;
    // Both events live as long as the object, so that Cancel from another
    // thread never meets a closed handle.
    UniqueWsaEvent m_networkEvent;
    UniqueKernelHandle m_cancelEvent;
    DWORD m_timeout = kDefaultTimeout;
    // Bytes were sent after the last bytes received.
    bool m_unanswered = false;
};
