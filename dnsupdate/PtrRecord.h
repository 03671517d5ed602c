/*
 * PTR record: a CStringRecord with the type fixed to PTR, also when built empty for decoding.
 */
#pragma once
// A pointer record (type PTR).

#include "dnsupdate/StringRecord.h"

class CPtrRecord : public CStringRecord {
public:
    CPtrRecord() : CStringRecord(std::wstring(), dns::kTypePtr) {}
    explicit CPtrRecord(std::wstring name) : CStringRecord(std::move(name), dns::kTypePtr) {}
};
