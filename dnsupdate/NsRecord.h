#pragma once
// A name server record (type NS).

#include "dnsupdate/StringRecord.h"

class CNsRecord : public CStringRecord {
public:
    CNsRecord() : CStringRecord(std::wstring(), dns::kTypeNs) {}
    explicit CNsRecord(std::wstring name) : CStringRecord(std::move(name), dns::kTypeNs) {}
};
