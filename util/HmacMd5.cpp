/*
 * Implements HMAC-MD5. The constructor pads the key to one block, XORs it with the inner and outer
 * constants and feeds the results into two saved MD5 states. Update feeds the inner state. Final
 * hashes the inner digest with a copy of the outer state, then restores the inner state for the
 * next message.
 */
#include "util/HmacMd5.h"

#include <algorithm>

namespace {

constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;

std::array<uint8_t, CMd5::kBlockSize> PaddedKey(std::span<const uint8_t> key, uint8_t pad)
{
    CMd5::Digest hashedKey;
    if (key.size() > CMd5::kBlockSize) {
        hashedKey = CMd5::Hash(key);
        // The span now points at the local digest, which lives until the function returns.
        key = hashedKey;
    }
    std::array<uint8_t, CMd5::kBlockSize> padded;
    padded.fill(pad);
    // Key bytes are XORed over the pad; the bytes past a short key keep the bare pad value, the
    // same as padding the key with zeros.
    std::transform(key.begin(), key.end(), padded.begin(), padded.begin(),
                   [](uint8_t k, uint8_t p) { return static_cast<uint8_t>(k ^ p); });
    return padded;
}

}  // namespace

CHmacMd5::CHmacMd5(std::span<const uint8_t> key)
{
    m_innerStart.Update(PaddedKey(key, kInnerPad));
    m_outerStart.Update(PaddedKey(key, kOuterPad));
    m_inner = m_innerStart;
}

CHmacMd5::Digest CHmacMd5::Final()
{
    CMd5 outer = m_outerStart;
    outer.Update(m_inner.Final());
    m_inner = m_innerStart;
    return outer.Final();
}

CHmacMd5::Digest CHmacMd5::Compute(std::span<const uint8_t> key, std::span<const uint8_t> message)
{
    CHmacMd5 hmac(key);
    hmac.Update(message);
    return hmac.Final();
}
