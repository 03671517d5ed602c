/*
 * Connects a CSyncSocket through a SOCKS proxy. Connect resolves the destination here to an IPv4
 * address. ConnectAddress opens a plain connection to the proxy, then runs the SOCKS 4 or SOCKS 5
 * handshake over it. After that, the socket carries the destination's traffic. A refusal or an
 * unexpected reply fails with ERROR_ACCESS_DENIED, and a proxy that hangs up early with
 * WSAECONNRESET. Credentials too long to send fail with ERROR_INVALID_PARAMETER.
 */
#include "net/ProxySocket.h"

#include "util/Ansi.h"

namespace {

constexpr uint8_t kSocks4Version = 0x04;
constexpr uint8_t kSocks4Granted = 0x5A;
constexpr uint8_t kSocks5Version = 0x05;
constexpr uint8_t kConnectCommand = 0x01;
constexpr uint8_t kUserPasswordMethod = 0x02;
constexpr uint8_t kUserPasswordVersion = 0x01;
constexpr uint8_t kIpv4Address = 0x01;
constexpr uint8_t kDomainAddress = 0x03;
constexpr uint8_t kIpv6Address = 0x04;
constexpr size_t kMaxCredential = 255;  // one length byte

// Returns false so that a check can be written as "ok || Refused()".
bool Refused()
{
    WSASetLastError(ERROR_ACCESS_DENIED);
    return false;
}

void AppendAddress(std::vector<uint8_t>& bytes, const in_addr& address)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&address.s_addr);  // network order already
    bytes.insert(bytes.end(), b, b + 4);
}

// The port is taken as already in network order, as sin_port holds it.
void AppendPort(std::vector<uint8_t>& bytes, uint16_t networkPort)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&networkPort);
    bytes.insert(bytes.end(), b, b + 2);
}

}  // namespace

bool CProxySocket::Connect(std::wstring_view host, uint16_t port)
{
    if (m_proxy.type == ProxyType::None)
        return CSyncSocket::Connect(host, port);
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(port);
    // Because the name is resolved here, the proxy only ever sees the IPv4 address.
    if (!ResolveAddress(host, destination.sin_addr)) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    return ConnectAddress(destination);
}

bool CProxySocket::ConnectAddress(const sockaddr_in& destination)
{
    const ProxySettings& settings = m_proxy;
    if (settings.type == ProxyType::None)
        return CSyncSocket::ConnectAddress(destination);

    sockaddr_in proxy{};
    proxy.sin_family = AF_INET;
    proxy.sin_port = htons(settings.port);
    if (!ResolveAddress(settings.server, proxy.sin_addr) || !CSyncSocket::ConnectAddress(proxy))
        return false;
    // Any proxy type other than None and Socks4 takes the SOCKS 5 path.
    return settings.type == ProxyType::Socks4 ? Socks4(destination) : Socks5(destination, settings);
}

bool CProxySocket::SendAll(const std::vector<uint8_t>& bytes)
{
    // A short send counts as failure; it is not retried here.
    return Send(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

bool CProxySocket::ReceiveExactly(uint8_t* buffer, int count)
{
    // Eight bytes arriving as 3 and then 5 take two turns of the loop.
    for (int got = 0; got < count;) {
        const int n = Receive(buffer + got, count - got);
        if (n < 0)
            return false;
        if (n == 0) {
            WSASetLastError(WSAECONNRESET);  // the proxy hung up half-way
            return false;
        }
        got += n;
    }
    return true;
}

bool CProxySocket::Socks4(const sockaddr_in& destination)
{
    // The request is version, command, two port bytes, four address bytes and a zero byte: nine
    // bytes.
    std::vector<uint8_t> request = {kSocks4Version, kConnectCommand};
    AppendPort(request, destination.sin_port);
    AppendAddress(request, destination.sin_addr);
    request.push_back(0);  // empty user id
    uint8_t reply[8];
    if (!SendAll(request) || !ReceiveExactly(reply, sizeof reply))
        return false;
    // Of the 8-byte reply, only the status in the second byte is checked.
    return reply[1] == kSocks4Granted || Refused();
}

bool CProxySocket::Socks5(const sockaddr_in& destination, const ProxySettings& settings)
{
    uint8_t reply[4];
    // The greeting offers exactly one method, user name and password; the reply is the version and
    // the chosen method.
    if (!SendAll({kSocks5Version, 1, kUserPasswordMethod}) || !ReceiveExactly(reply, 2))
        return false;
    // A proxy that picks any other method, including none acceptable, is refused.
    if (reply[1] != kUserPasswordMethod)
        return Refused();

    const std::string user = ToAnsi(settings.userName), password = ToAnsi(settings.password);
    // The length is checked after conversion, since the converted bytes are what is sent behind
    // one length byte.
    if (user.size() > kMaxCredential || password.size() > kMaxCredential) {
        WSASetLastError(ERROR_INVALID_PARAMETER);  // cannot be sent whole
        return false;
    }
    std::vector<uint8_t> login = {kUserPasswordVersion, static_cast<uint8_t>(user.size())};
    login.insert(login.end(), user.begin(), user.end());
    login.push_back(static_cast<uint8_t>(password.size()));
    login.insert(login.end(), password.begin(), password.end());
    if (!SendAll(login) || !ReceiveExactly(reply, 2))
        return false;
    // Status 0 means the login succeeded.
    if (reply[1] != 0)
        return Refused();

    // Version, connect, reserved zero and address type, then four address bytes and two port
    // bytes: ten bytes.
    std::vector<uint8_t> request = {kSocks5Version, kConnectCommand, 0, kIpv4Address};
    AppendAddress(request, destination.sin_addr);
    AppendPort(request, destination.sin_port);
    if (!SendAll(request) || !ReceiveExactly(reply, 4))
        return false;
    // The 4-byte header holds the version, status, a reserved byte and the type of the bound
    // address.
    if (reply[1] != 0)
        return Refused();
    // The bound address that ends the reply; its length depends on its type.
    uint8_t rest[1 + 255 + 2];
    int restLength;
    switch (reply[3]) {
    case kIpv4Address:
        restLength = 4 + 2;
        break;
    case kIpv6Address:
        restLength = 16 + 2;
        break;
    case kDomainAddress:
        if (!ReceiveExactly(rest, 1))
            return false;
        // A length byte of 10 means 12 more bytes, read from the start of rest.
        restLength = rest[0] + 2;
        break;
    default:
        return Refused();
    }
    // Reading the bound address to its end leaves the next byte received as the destination's
    // first.
    return ReceiveExactly(rest, restLength);
}
