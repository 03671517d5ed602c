/*
 * Fixes a string record's type to CNAME; default construction leaves the name empty.
 */
#pragma once
// An alias record (type CNAME).

#include "dnsupdate/StringRecord.h"

class CCNameRecord : public CStringRecord {
public:
    CCNameRecord() : CStringRecord(std::wstring(), dns::kTypeCName) {}
    explicit CCNameRecord(std::wstring name) : CStringRecord(std::move(name), dns::kTypeCName) {}
};
