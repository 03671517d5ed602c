/*
 * Implements the session over a connected UDP socket. Open resolves the host, connects, and stores
 * the community. Each request takes a new id from NextRequestId, encodes one message, and sends it
 * up to 1 + retries times. After each send, AwaitAnswer waits for a matching datagram until that
 * attempt's deadline. ClassifyAnswer decides whether a decoded datagram belongs to the request,
 * refuses it, or carries the value.
 */
#include "detection/SnmpUdpSession.h"

#include <ws2tcpip.h>

#include <random>
#include <vector>

#include "net/SyncSocket.h"
#include "util/Ansi.h"

namespace {

// The largest UDP payload; an agent's answer to one binding is far smaller.
constexpr int kMaxDatagram = 65535;

}  // namespace

CSnmpUdpSession::CSnmpUdpSession(const Options& options) : m_options(options)
{
    std::random_device random;
    // Starts at a random id from 1 to 0x40000000, so ids from separate sessions rarely collide.
    m_requestId = static_cast<std::int32_t>(random() & 0x3FFFFFFF) + 1;
}

bool CSnmpUdpSession::Open(const std::wstring& host, const std::wstring& community)
{
    Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_options.port);
    // Only IPv4 addresses are used.
    if (host.empty() || !CSyncSocket::ResolveAddress(host, address.sin_addr))
        return false;
    UniqueHandle<handle_traits::Socket> socket(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    // Connected, so that only the agent's datagrams arrive.
    if (!socket || connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    m_socket = std::move(socket);
    m_community = community.empty() ? std::string("public") : ToAnsi(community);
    return true;
}

void CSnmpUdpSession::Close()
{
    m_socket.reset();
}

bool CSnmpUdpSession::Get(const CSnmpOid& oid, snmp::VarBind& result)
{
    if (!Request(snmp::PduType::Get, oid, result))
        return false;
    return result.oid == oid;
}

bool CSnmpUdpSession::GetNext(const CSnmpOid& oid, snmp::VarBind& result)
{
    return Request(snmp::PduType::GetNext, oid, result);
}

std::int32_t CSnmpUdpSession::NextRequestId()
{
    // Wraps to 1 after 0x7FFFFFFF, so ids stay positive and never overflow.
    m_requestId = m_requestId >= 0x7FFFFFFF ? 1 : m_requestId + 1;
    return m_requestId;
}

bool CSnmpUdpSession::Request(snmp::PduType type, const CSnmpOid& oid, snmp::VarBind& result)
{
    if (!m_socket)
        return false;
    const std::int32_t requestId = NextRequestId();
    // Encoded once, so every attempt resends the same bytes with the same id, and a late answer to
    // an earlier try still matches.
    const std::vector<std::uint8_t> request = snmp::EncodeRequest(m_options.version, m_community, type, requestId, oid);
    // With the default of 3 retries, the request is sent four times.
    for (int attempt = 0; attempt <= m_options.retries; ++attempt) {
        // Each attempt gets its own full time-out.
        const auto deadline = std::chrono::steady_clock::now() + m_options.timeout;
        if (send(m_socket.get(), reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()), 0) ==
            SOCKET_ERROR)
            return false;
        // Any definite outcome ends the loop; a refusal returns false without further retries.
        if (const auto answer = AwaitAnswer(requestId, deadline, result))
            return *answer == snmp::Answer::Value;
    }
    return false;
}

std::optional<snmp::Answer> CSnmpUdpSession::AwaitAnswer(std::int32_t requestId,
                                                         std::chrono::steady_clock::time_point deadline,
                                                         snmp::VarBind& result)
{
    std::vector<std::uint8_t> buffer(kMaxDatagram);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        // The remaining time is recomputed after each ignored datagram, so unrelated traffic never
        // extends the attempt past its deadline.
        if (left.count() <= 0)
            return std::nullopt;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket.get(), &readable);
        // Splits the microseconds: 1,500,000 becomes 1 second and 500,000 microseconds.
        timeval wait{static_cast<long>(left.count() / 1000000), static_cast<long>(left.count() % 1000000)};
        // Winsock ignores select's first argument.
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready == SOCKET_ERROR)
            return snmp::Answer::Refused;
        if (ready == 0)
            return std::nullopt;
        const int size = recv(m_socket.get(), reinterpret_cast<char*>(buffer.data()), kMaxDatagram, 0);
        if (size == SOCKET_ERROR) {
            // A datagram too big for any answer is not ours; anything else
            // (nothing listens there: an ICMP port unreachable) is a
            // definite no.
            if (WSAGetLastError() == WSAEMSGSIZE)
                continue;
            return snmp::Answer::Refused;
        }
        auto response = snmp::DecodeResponse(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(size)));
        if (!response)
            continue;
        const snmp::Answer answer = snmp::ClassifyAnswer(*response, m_options.version, requestId);
        if (answer == snmp::Answer::Unrelated)
            continue;
        if (answer == snmp::Answer::Value)
            result = std::move(response->bindings[0]);
        return answer;
    }
}
