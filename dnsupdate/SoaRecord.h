/*
 * SOA record holding the primary server, mailbox and five 32-bit values, all zero or empty until
 * set or read.
 */
#pragma once
// A start-of-authority record (type SOA).

#include "dnsupdate/ResourceRecord.h"

class CSoaRecord : public CResourceRecord {
public:
    CSoaRecord() = default;
    explicit CSoaRecord(std::wstring name) : CResourceRecord(std::move(name), dns::kTypeSoa) {}

    std::wstring m_primaryServer;
    std::wstring m_mailbox;
    uint32_t m_serial = 0;
    uint32_t m_refresh = 0;
    uint32_t m_retry = 0;
    uint32_t m_expire = 0;
    uint32_t m_minimum = 0;

protected:
    void TransferData(CRecordFields& fields) override;
};
