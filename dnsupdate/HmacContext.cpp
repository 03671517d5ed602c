/*
 * Computes and checks HMAC-based TSIG MACs from a Base64 secret held as text. Each MAC decodes the
 * secret afresh, hashes under the chosen algorithm and wipes the decoded key. Verification
 * recomputes the MAC and compares it byte by byte.
 */
#include "dnsupdate/HmacContext.h"

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/TsigRecord.h"
#include "util/Base64.h"
#include "util/Hmac.h"
#include "util/Sha1.h"
#include "util/Sha2.h"

#include <algorithm>

namespace {

template <typename Container>
void Wipe(Container& bytes)
{
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing stores as
    // dead writes to memory about to be released.
    volatile auto* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

}  // namespace

CHmacContext::CHmacContext(std::wstring keyName, std::wstring secret, Clock clock, TsigHash hash)
    : CSecurityContext(std::move(keyName), std::move(clock)), m_secret(std::move(secret)), m_hash(hash)
{
}

CHmacContext::~CHmacContext()
{
    Wipe(m_secret);
}

bool CHmacContext::ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac)
{
    // The key exists in decoded form only for the span of this call.
    std::vector<uint8_t> key = CBase64::Decode(m_secret);
    switch (m_hash) {
    case TsigHash::Md5:
        mac.Assign(CHmac<CMd5>::Compute(key, digest));
        break;
    case TsigHash::Sha1:
        mac.Assign(CHmac<CSha1>::Compute(key, digest));
        break;
    case TsigHash::Sha224:
        mac.Assign(CHmac<CSha224>::Compute(key, digest));
        break;
    case TsigHash::Sha256:
        mac.Assign(CHmac<CSha256>::Compute(key, digest));
        break;
    case TsigHash::Sha384:
        mac.Assign(CHmac<CSha384>::Compute(key, digest));
        break;
    case TsigHash::Sha512:
        mac.Assign(CHmac<CSha512>::Compute(key, digest));
        break;
    }
    Wipe(key);
    return true;
}

bool CHmacContext::VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac)
{
    CBinaryBuffer expected;
    // The expected value comes from the same key and hash, so a wrong key or algorithm on the
    // other side shows up only as a different MAC.
    ComputeMac(digest, expected);
    if (mac.Size() != expected.Size())
        return false;
    uint8_t difference = 0;  // the same time for every wrong MAC
    // Every byte is visited even after a mismatch; XOR is zero only for equal bytes, so any
    // difference leaves a bit set in the result.
    for (size_t i = 0; i < mac.Size(); ++i)
        difference |= mac.Data()[i] ^ expected.Data()[i];
    return difference == 0;
}

std::wstring CHmacContext::GetAlgorithmName() const
{
    switch (m_hash) {
    case TsigHash::Sha1:
        return dns::kAlgorithmHmacSha1;
    case TsigHash::Sha224:
        return dns::kAlgorithmHmacSha224;
    case TsigHash::Sha256:
        return dns::kAlgorithmHmacSha256;
    case TsigHash::Sha384:
        return dns::kAlgorithmHmacSha384;
    case TsigHash::Sha512:
        return dns::kAlgorithmHmacSha512;
    case TsigHash::Md5:
        break;
    }
    // Md5 leaves the switch and reaches this line, and so would any value outside the enum.
    return dns::kAlgorithmHmacMd5;
}
