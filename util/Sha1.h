#pragma once
// SHA-1 (FIPS 180-4). Kept for the HMAC-SHA1 signatures of DNS updates,
// which servers still accept; nothing here relies on its collision
// resistance.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "util/BlockBuffer.h"

class CSha1 {
public:
    static constexpr size_t kBlockSize = 64;
    using Digest = std::array<uint8_t, 20>;

    CSha1();
    void Update(std::span<const uint8_t> bytes);
    // Ends the message and returns its digest; the object starts afresh.
    Digest Final();
    static Digest Hash(std::span<const uint8_t> bytes);

private:
    void Transform(const uint8_t* block);

    std::array<uint32_t, 5> m_state;
    CBlockBuffer<kBlockSize> m_buffer;
};
