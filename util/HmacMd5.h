#pragma once
// HMAC-MD5 (RFC 2104): a keyed message digest. A key longer than the MD5
// block of 64 bytes is replaced by its MD5 digest first.

#include "util/Md5.h"

class CHmacMd5 {
public:
    using Digest = CMd5::Digest;

    explicit CHmacMd5(std::span<const uint8_t> key);

    void Update(std::span<const uint8_t> bytes) { m_inner.Update(bytes); }
    // Ends the message and returns its code; the object starts afresh with
    // the same key.
    Digest Final();

    static Digest Compute(std::span<const uint8_t> key, std::span<const uint8_t> message);

private:
    // The inner and outer hashes primed with their padded key, so the key
    // itself is not kept.
    CMd5 m_innerStart;
    CMd5 m_outerStart;
    CMd5 m_inner;
};
