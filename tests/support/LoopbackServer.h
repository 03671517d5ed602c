#pragma once
// A TCP server for tests on 127.0.0.1 (a free port): a thread of its own
// accepts connections one after the other and hands each to the serving
// function, with a receive time-out of 200 ms so that it can see Stopping.
// Declare it last among the members its serving function uses.

#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class CLoopbackServer {
public:
    explicit CLoopbackServer(std::function<void(SOCKET client)> serve) : m_serve(std::move(serve))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 4);
        int length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~CLoopbackServer()
    {
        m_stop = true;
        closesocket(m_listener);
        m_thread.join();
    }
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    uint16_t Port() const { return m_port; }
    bool Stopping() const { return m_stop; }

private:
    void Run()
    {
        while (!m_stop) {
            SOCKET client = accept(m_listener, nullptr, nullptr);
            if (client == INVALID_SOCKET)
                return;
            DWORD wait = 200;
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
            m_serve(client);
            closesocket(client);
        }
    }

    std::function<void(SOCKET client)> m_serve;
    SOCKET m_listener = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
