#include "dnsupdate/HmacContext.h"

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/TsigRecord.h"
#include "util/Base64.h"
#include "util/HmacMd5.h"

#include <algorithm>

namespace {

template <typename Container>
void Wipe(Container& bytes)
{
    volatile auto* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

}  // namespace

CHmacContext::CHmacContext(std::wstring keyName, std::wstring secret, Clock clock)
    : CSecurityContext(std::move(keyName), std::move(clock)), m_secret(std::move(secret))
{
}

CHmacContext::~CHmacContext()
{
    Wipe(m_secret);
}

bool CHmacContext::ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac)
{
    std::vector<uint8_t> key = CBase64::Decode(m_secret);
    const CHmacMd5::Digest code = CHmacMd5::Compute(key, digest);
    Wipe(key);
    mac.Assign(code);
    return true;
}

bool CHmacContext::VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac)
{
    CBinaryBuffer expected;
    ComputeMac(digest, expected);
    if (mac.Size() != expected.Size())
        return false;
    uint8_t difference = 0;  // the same time for every wrong MAC
    for (size_t i = 0; i < mac.Size(); ++i)
        difference |= mac.Data()[i] ^ expected.Data()[i];
    return difference == 0;
}

std::wstring CHmacContext::GetAlgorithmName() const
{
    return dns::kAlgorithmHmacMd5;
}
