#pragma once
// A record whose data is one domain name; NS, CNAME and PTR records.

#include "dnsupdate/ResourceRecord.h"

class CStringRecord : public CResourceRecord {
public:
    CStringRecord() = default;
    CStringRecord(std::wstring name, uint16_t type) : CResourceRecord(std::move(name), type) {}

    std::wstring m_target;

protected:
    void TransferData(CRecordFields& fields) override;
};
