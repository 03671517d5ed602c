/*
 * MX record: a preference and an exchange name, visited in that order by TransferData.
 */
#pragma once
// A mail exchanger record (type MX).

#include "dnsupdate/ResourceRecord.h"

class CMxRecord : public CResourceRecord {
public:
    // Used when decoding; Read fills every field.
    CMxRecord() = default;
    explicit CMxRecord(std::wstring name) : CResourceRecord(std::move(name), dns::kTypeMx) {}

    std::wstring m_exchange;
    uint16_t m_preference = 0;

protected:
    void TransferData(CRecordFields& fields) override;
};
