#include "util/Sha1.h"

#include <bit>

namespace {

constexpr std::array<uint32_t, 5> kInitial = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

uint32_t LoadBigEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

void StoreBigEndian(uint64_t value, uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

}  // namespace

CSha1::CSha1() : m_state(kInitial) {}

void CSha1::Update(std::span<const uint8_t> bytes)
{
    m_buffer.Append(bytes, [this](const uint8_t* block) { Transform(block); });
}

void CSha1::Transform(const uint8_t* block)
{
    std::array<uint32_t, 80> w;
    for (size_t i = 0; i < 16; ++i)
        w[i] = LoadBigEndian(block + 4 * i);
    for (size_t i = 16; i < 80; ++i)
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
    for (size_t i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t next = std::rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
}

CSha1::Digest CSha1::Final()
{
    std::array<uint8_t, 8> length;
    StoreBigEndian(m_buffer.Length() << 3, length.data(), length.size());
    m_buffer.Finish(length, [this](const uint8_t* block) { Transform(block); });
    Digest digest;
    for (size_t i = 0; i < m_state.size(); ++i)
        StoreBigEndian(m_state[i], digest.data() + 4 * i, 4);
    *this = CSha1();
    return digest;
}

CSha1::Digest CSha1::Hash(std::span<const uint8_t> bytes)
{
    CSha1 hasher;
    hasher.Update(bytes);
    return hasher.Final();
}
