#pragma once
// An address record (type A): four octets of IPv4 address.

#include "dnsupdate/ResourceRecord.h"

class CARecord : public CResourceRecord {
public:
    CARecord() = default;
    // Class ANY, TTL 0, no data: as it stands, the deletion of the name's
    // address records in an update; set the class, TTL, address and data
    // length 4 to add an address instead.
    explicit CARecord(std::wstring name) : CResourceRecord(std::move(name), dns::kTypeA) {}

    // In host order: 1.2.3.4 is 0x01020304.
    uint32_t m_address = 0;

protected:
    void TransferData(CRecordFields& fields) override;
};
