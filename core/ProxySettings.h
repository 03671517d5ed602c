#pragma once
// The SOCKS proxy the TCP transports connect through, as the options set it
// ("ProxyType", "ProxyServer", "ProxyPort", "ProxyUserName" and the proxy
// password).

#include <cstdint>
#include <string>

enum class ProxyType : int { None = 0, Socks4 = 1, Socks5 = 2 };

struct ProxySettings {
    ProxyType type = ProxyType::None;
    std::wstring server;
    std::uint16_t port = 0;
    std::wstring userName;
    std::wstring password;
};
