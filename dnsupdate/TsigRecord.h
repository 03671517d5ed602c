#pragma once
// A transaction signature record (type TSIG): always the last record of a
// signed message.

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/ResourceRecord.h"

class CDnsStream;

namespace dns {
constexpr const wchar_t* kAlgorithmHmacMd5 = L"hmac-md5.sig-alg.reg.int";
constexpr const wchar_t* kAlgorithmHmacSha1 = L"hmac-sha1";
constexpr const wchar_t* kAlgorithmHmacSha224 = L"hmac-sha224";
constexpr const wchar_t* kAlgorithmHmacSha256 = L"hmac-sha256";
constexpr const wchar_t* kAlgorithmHmacSha384 = L"hmac-sha384";
constexpr const wchar_t* kAlgorithmHmacSha512 = L"hmac-sha512";
// The name Windows DNS servers expect for GSS-TSIG (BIND accepts it too).
constexpr const wchar_t* kAlgorithmGss = L"gss.microsoft.com";
}  // namespace dns

class CTsigRecord : public CResourceRecord {
public:
    static constexpr uint16_t kDefaultFudge = 300;  // seconds

    CTsigRecord() = default;
    // Class ANY, TTL 0, fudge 300, original ID 0, error 0, signed at now
    // (seconds since 1970, UTC), no MAC and no other data.
    CTsigRecord(std::wstring keyName, std::wstring algorithm, uint64_t now);

    // The signature variables that follow the message in the digest: owner
    // name, class, TTL, algorithm name, time signed, fudge, error and other
    // data (names canonical, as WriteName writes them).
    void WriteDigestVariables(CDnsStream& stream) const;

    std::wstring m_algorithm;
    CBinaryBuffer m_mac;
    CBinaryBuffer m_otherData;
    uint64_t m_timeSigned = 0;
    uint16_t m_fudge = 0;
    uint16_t m_originalId = 0;
    uint16_t m_error = 0;

protected:
    bool HasData() const override { return true; }
    void TransferData(CRecordFields& fields) override;
};
