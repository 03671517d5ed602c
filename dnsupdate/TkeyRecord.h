#pragma once
// A key exchange record (type TKEY) carrying one step of a GSS-API
// negotiation.

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/ResourceRecord.h"

#include <span>

class CTkeyRecord : public CResourceRecord {
public:
    static constexpr uint16_t kModeGssApi = 3;
    static constexpr uint32_t kLifetime = 86400;  // seconds

    CTkeyRecord() = default;
    // Class ANY, TTL 0, mode GSS-API, error 0, valid from now (seconds
    // since 1970, UTC) for kLifetime; the key data is a copy of the token.
    CTkeyRecord(std::wstring keyName, std::wstring algorithm, std::span<const uint8_t> token, uint64_t now);

    std::wstring m_algorithm;
    CBinaryBuffer m_keyData;
    CBinaryBuffer m_otherData;
    uint16_t m_mode = 0;
    uint16_t m_error = 0;
    uint64_t m_inception = 0;
    uint64_t m_expiration = 0;

protected:
    bool HasData() const override { return true; }
    void TransferData(CRecordFields& fields) override;
};
