#pragma once
// MD5 message digest (RFC 1321), plus the helpers every digest user needs:
// the bytes of a narrow text and the lower-case hexadecimal form of a digest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/BlockBuffer.h"

class CMd5 {
public:
    static constexpr size_t kBlockSize = 64;
    using Digest = std::array<uint8_t, 16>;

    CMd5();

    void Update(std::span<const uint8_t> bytes);
    // Ends the message and returns its digest; the object starts afresh.
    Digest Final();

    static Digest Hash(std::span<const uint8_t> bytes);

private:
    void Transform(const uint8_t* block);

    std::array<uint32_t, 4> m_state;
    CBlockBuffer<kBlockSize> m_buffer;
};

// The bytes of a narrow (ANSI or UTF-8) text, as the digests take them.
inline std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Two lower-case hexadecimal digits per byte, e.g. {0x0A, 0xFF} -> "0aff".
std::string ToLowerHex(std::span<const uint8_t> bytes);
std::wstring ToLowerHexW(std::span<const uint8_t> bytes);
