#pragma once
// A listener on 127.0.0.1 whose queue is full and which never accepts:
// further connections to it wait for ever (their SYNs are dropped).

#include <memory>
#include <vector>

#include "net/SyncSocket.h"

class FullListener {
public:
    FullListener()
    {
        m_listener.reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener.get(), 0) != 0 ||
            getsockname(m_listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Fill the queue: connect until a connection no longer gets through.
        for (int i = 0; i < 8; ++i) {
            auto filler = std::make_unique<CSyncSocket>();
            if (!filler->Create() || !filler->SetTimeout(300) || !filler->Connect(L"127.0.0.1", m_port))
                break;
            m_fillers.push_back(std::move(filler));
        }
    }
    uint16_t Port() const { return m_port; }

private:
    UniqueSocket m_listener;
    uint16_t m_port = 0;
    std::vector<std::unique_ptr<CSyncSocket>> m_fillers;
};

