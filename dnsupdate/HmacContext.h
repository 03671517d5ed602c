#pragma once
// TSIG with HMAC-MD5 under a shared secret.

#include "dnsupdate/SecurityContext.h"

class CHmacContext : public CSecurityContext {
public:
    // secret: the key in Base64 text as the user typed it (blanks and line
    // breaks inside it are skipped).
    CHmacContext(std::wstring keyName, std::wstring secret, Clock clock = SystemClock);
    ~CHmacContext() override;

    bool IncludesRequestMacSize() const override { return true; }
    bool ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac) override;
    bool VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac) override;
    std::wstring GetAlgorithmName() const override;

private:
    std::wstring m_secret;
};
