#pragma once
// HMAC (RFC 2104) over any of the program's hash functions: a keyed message
// digest. A key longer than the hash's block is replaced by its digest.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "util/Md5.h"

template <typename Hash>
class CHmac {
public:
    using Digest = typename Hash::Digest;

    explicit CHmac(std::span<const uint8_t> key)
    {
        m_innerStart.Update(PaddedKey(key, kInnerPad));
        m_outerStart.Update(PaddedKey(key, kOuterPad));
        m_inner = m_innerStart;
    }

    void Update(std::span<const uint8_t> bytes) { m_inner.Update(bytes); }
    // Ends the message and returns its code; the object starts afresh with
    // the same key.
    Digest Final()
    {
        Hash outer = m_outerStart;
        outer.Update(m_inner.Final());
        m_inner = m_innerStart;
        return outer.Final();
    }

    static Digest Compute(std::span<const uint8_t> key, std::span<const uint8_t> message)
    {
        CHmac hmac(key);
        hmac.Update(message);
        return hmac.Final();
    }

private:
    static constexpr uint8_t kInnerPad = 0x36;
    static constexpr uint8_t kOuterPad = 0x5C;

    static std::array<uint8_t, Hash::kBlockSize> PaddedKey(std::span<const uint8_t> key, uint8_t pad)
    {
        Digest hashedKey;
        if (key.size() > Hash::kBlockSize) {
            hashedKey = Hash::Hash(key);
            key = hashedKey;
        }
        std::array<uint8_t, Hash::kBlockSize> padded;
        padded.fill(pad);
        std::transform(key.begin(), key.end(), padded.begin(), padded.begin(),
                       [](uint8_t k, uint8_t p) { return static_cast<uint8_t>(k ^ p); });
        return padded;
    }

    // The inner and outer hashes primed with their padded key, so the key
    // itself is not kept.
    Hash m_innerStart;
    Hash m_outerStart;
    Hash m_inner;
};

using CHmacMd5 = CHmac<CMd5>;
