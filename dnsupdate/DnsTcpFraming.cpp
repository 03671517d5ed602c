/*
 * Adds and strips the two-byte length prefix of DNS over TCP. Feed collects the prefix byte by
 * byte, since it may arrive split across reads, then takes only what the announced length still
 * needs, so one object holds exactly one message.
 */
#include "dnsupdate/DnsTcpFraming.h"

#include "dnsupdate/DnsFormatError.h"

#include <algorithm>

std::vector<uint8_t> CDnsTcpFraming::Frame(std::span<const uint8_t> message)
{
    if (message.size() > 0xFFFF)
        throw CDnsFormatError("message longer than 65535 octets");
    std::vector<uint8_t> framed;
    framed.reserve(message.size() + 2);
    framed.push_back(static_cast<uint8_t>(message.size() >> 8));
    framed.push_back(static_cast<uint8_t>(message.size()));
    framed.insert(framed.end(), message.begin(), message.end());
    return framed;
}

size_t CDnsTcpFraming::Feed(std::span<const uint8_t> bytes)
{
    size_t used = 0;
    while (m_prefixRead < 2 && used < bytes.size()) {
        m_prefix[m_prefixRead++] = bytes[used++];
        if (m_prefixRead == 2) {
            // A prefix of 01 2C announces 300 bytes.
            m_length = static_cast<size_t>(m_prefix[0]) << 8 | m_prefix[1];
            m_message.reserve(m_length);
        }
    }
    if (m_prefixRead < 2)
        return used;
    // Bytes past the announced length stay with the caller; a length of 0 completes the message as
    // soon as the prefix is in.
    const size_t take = std::min(bytes.size() - used, m_length - m_message.size());
    m_message.insert(m_message.end(), bytes.begin() + used, bytes.begin() + used + take);
    return used + take;
}

bool CDnsTcpFraming::IsComplete() const
{
    return m_prefixRead == 2 && m_message.size() == m_length;
}

size_t CDnsTcpFraming::Missing() const
{
    if (m_prefixRead < 2)
        return 2 - m_prefixRead;
    return m_length - m_message.size();
}
