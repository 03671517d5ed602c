#pragma once
// DNS over TCP: every message travels as a 16-bit length in network order
// followed by the message. Frame builds what to send; an object of this
// class collects one received message from the bytes as they arrive.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CDnsTcpFraming {
public:
    // The length prefix and the message. Raises CDnsFormatError for a
    // message over 65535 octets.
    static std::vector<uint8_t> Frame(std::span<const uint8_t> message);

    // Takes received bytes and returns how many of them belong to this
    // message (the rest belongs to what follows it).
    size_t Feed(std::span<const uint8_t> bytes);
    bool IsComplete() const;
    // How many more bytes the message needs; at least 1 until the length
    // has arrived. A peer that closes the connection before then has sent
    // a broken message.
    size_t Missing() const;
    // The complete message (empty before it is complete).
    const std::vector<uint8_t>& Message() const { return m_message; }

private:
    uint8_t m_prefix[2] = {};
    size_t m_prefixRead = 0;
    size_t m_length = 0;
    std::vector<uint8_t> m_message;
};
