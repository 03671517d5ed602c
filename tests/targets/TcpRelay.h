#pragma once
// A TCP relay on 127.0.0.1 for tests that must see what a client sends: it
// accepts connections on a port of its own, forwards each to the target
// port and keeps every byte that went through, both ways. A second mode
// accepts and never answers (a dead server).

#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TcpRelay {
public:
    // target 0: a dead server (connections are queued, never answered).
    explicit TcpRelay(uint16_t target) : m_target(target)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int size = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        listen(m_listener, 16);
        if (m_target != 0)
            m_thread = std::thread([this] { Serve(); });
    }
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;
    ~TcpRelay()
    {
        m_stop = true;
        closesocket(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }

    uint16_t Port() const { return m_port; }
    // Everything the clients sent and the target answered, in order.
    std::string Captured()
    {
        std::lock_guard lock(m_lock);
        return m_captured;
    }
    bool Saw(const std::string& text) { return Captured().find(text) != std::string::npos; }

private:
    static SOCKET ConnectTo(uint16_t port)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        return s;
    }

    // One connection at a time is enough for the clients under test.
    void Serve()
    {
        while (!m_stop) {
            SOCKET client = accept(m_listener, nullptr, nullptr);
            if (client == INVALID_SOCKET)
                return;
            SOCKET server = ConnectTo(m_target);
            if (server != INVALID_SOCKET)
                Pump(client, server);
            closesocket(client);
            if (server != INVALID_SOCKET)
                closesocket(server);
        }
    }

    void Pump(SOCKET client, SOCKET server)
    {
        char buffer[16384];
        while (!m_stop) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(client, &readable);
            FD_SET(server, &readable);
            timeval wait{0, 100000};
            if (select(0, &readable, nullptr, nullptr, &wait) < 0)
                return;
            for (SOCKET from : {client, server}) {
                if (!FD_ISSET(from, &readable))
                    continue;
                const int n = recv(from, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return;
                {
                    std::lock_guard lock(m_lock);
                    m_captured.append(buffer, n);
                }
                send(from == client ? server : client, buffer, n, 0);
            }
        }
    }

    uint16_t m_target;
    uint16_t m_port = 0;
    SOCKET m_listener = INVALID_SOCKET;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::string m_captured;
};
