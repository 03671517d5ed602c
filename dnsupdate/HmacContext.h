#pragma once
// TSIG under a shared secret, with HMAC over MD5 or one of the SHA hashes.

#include "dnsupdate/SecurityContext.h"

enum class TsigHash { Md5, Sha1, Sha224, Sha256, Sha384, Sha512 };

class CHmacContext : public CSecurityContext {
public:
    // secret: the key in Base64 text as the user typed it (blanks and line
    // breaks inside it are skipped).
    CHmacContext(std::wstring keyName, std::wstring secret, Clock clock = SystemClock,
                 TsigHash hash = TsigHash::Md5);
    ~CHmacContext() override;

    bool IncludesRequestMacSize() const override { return true; }
    bool ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac) override;
    bool VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac) override;
    std::wstring GetAlgorithmName() const override;

private:
    std::wstring m_secret;
    TsigHash m_hash;
};
