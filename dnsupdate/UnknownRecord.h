#pragma once
// A record of a type this program does not interpret (AAAA, TXT, ...): its
// data is kept as received, so the message still reads and writes whole.

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/ResourceRecord.h"

class CUnknownRecord : public CResourceRecord {
public:
    CBinaryBuffer m_data;

protected:
    void TransferData(CRecordFields& fields) override;
};
