/*
 * SRV record: three 16-bit values and a target name, declared in the order TransferData visits
 * them.
 */
#pragma once
// A service location record (type SRV).

#include "dnsupdate/ResourceRecord.h"

class CSrvRecord : public CResourceRecord {
public:
    CSrvRecord() = default;
    explicit CSrvRecord(std::wstring name) : CResourceRecord(std::move(name), dns::kTypeSrv) {}

    uint16_t m_priority = 0;
    uint16_t m_weight = 0;
    uint16_t m_port = 0;
    std::wstring m_target;

protected:
    void TransferData(CRecordFields& fields) override;
};
