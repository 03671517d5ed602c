#pragma once
// The few socket calls the peer tests need, over Winsock or POSIX sockets:
// one UDP exchange, and a TCP connection that sends and receives DNS messages
// in their length-prefixed form. Every wait ends after a few seconds.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using PeerSocketHandle = SOCKET;
constexpr PeerSocketHandle kNoPeerSocket = INVALID_SOCKET;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
using PeerSocketHandle = int;
constexpr PeerSocketHandle kNoPeerSocket = -1;
#endif

class CPeerSocket {
public:
    // type: SOCK_DGRAM or SOCK_STREAM.
    explicit CPeerSocket(int type)
    {
#ifdef _WIN32
        static const bool started = [] {
            WSADATA data;
            return WSAStartup(MAKEWORD(2, 2), &data) == 0;
        }();
        (void)started;
#endif
        m_socket = socket(AF_INET, type, 0);
#ifdef _WIN32
        DWORD timeout = 5000;
#else
        timeval timeout{5, 0};
#endif
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    }
    CPeerSocket(const CPeerSocket&) = delete;
    CPeerSocket& operator=(const CPeerSocket&) = delete;
    ~CPeerSocket()
    {
        if (m_socket == kNoPeerSocket)
            return;
#ifdef _WIN32
        closesocket(m_socket);
#else
        close(m_socket);
#endif
    }

    static sockaddr_in Loopback(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    bool Bind(uint16_t port)
    {
        sockaddr_in address = Loopback(port);
        return bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    uint16_t LocalPort() const
    {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    bool Connect(uint16_t port)
    {
        sockaddr_in address = Loopback(port);
        return connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    bool SendAll(std::span<const uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const int sent = send(m_socket, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
            if (sent <= 0)
                return false;
            bytes = bytes.subspan(static_cast<size_t>(sent));
        }
        return true;
    }

    // One datagram, or one chunk of a stream; nothing after the time-out or
    // when the peer closed the connection.
    std::optional<std::vector<uint8_t>> Receive()
    {
        std::vector<uint8_t> buffer(65536);
        const int received = recv(m_socket, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
        if (received <= 0)
            return std::nullopt;
        buffer.resize(static_cast<size_t>(received));
        return buffer;
    }

private:
    PeerSocketHandle m_socket = kNoPeerSocket;
};
