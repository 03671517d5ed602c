#pragma once
// A CSyncSocket that reaches its destination through the SOCKS proxy of the
// program's options: SOCKS 4, or SOCKS 5 with user name and password. The
// proxy settings are process-wide.

#include "net/SyncSocket.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ProxyType : int { None = 0, Socks4 = 1, Socks5 = 2 };

struct ProxySettings {
    ProxyType type = ProxyType::None;
    std::wstring server;
    uint16_t port = 0;
    std::wstring userName;
    std::wstring password;
};

class CProxySocket : public CSyncSocket {
public:
    static void SetProxySettings(const ProxySettings& settings);
    static ProxySettings GetProxySettings();
    // Replaces only the user name and the password.
    static void SetProxyCredentials(const std::wstring& userName, const std::wstring& password);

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
};
