#pragma once
// A CSyncSocket that reaches its destination through a SOCKS proxy: SOCKS 4,
// or SOCKS 5 with user name and password. Each socket is told its proxy
// (none by default) before it connects.

#include "core/ProxySettings.h"
#include "net/SyncSocket.h"

#include <cstdint>
#include <string>
#include <vector>

class CProxySocket : public CSyncSocket {
public:
    void SetProxy(ProxySettings settings) { m_proxy = std::move(settings); }
    const ProxySettings& GetProxy() const { return m_proxy; }

    // Without a proxy, as CSyncSocket. With one, the destination is
    // resolved here and the proxy is asked to connect to its address; a
    // proxy that refuses fails with ERROR_ACCESS_DENIED.
    bool ConnectAddress(const sockaddr_in& address) override;
    bool Connect(std::wstring_view host, uint16_t port) override;

private:
    bool Socks4(const sockaddr_in& destination);
    bool Socks5(const sockaddr_in& destination, const ProxySettings& settings);
    // Reads exactly `count` bytes, however the proxy splits them.
    bool ReceiveExactly(uint8_t* buffer, int count);
    bool SendAll(const std::vector<uint8_t>& bytes);

    ProxySettings m_proxy;
};
