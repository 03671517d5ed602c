#pragma once
// An entry of a DNS message's first section: the question of a query, the
// zone of an update. Name, type and class; no TTL and no data.

#include <cstdint>
#include <string>

class CDnsStream;

class CZoneRecord {
public:
    CZoneRecord() = default;
    CZoneRecord(std::wstring name, uint16_t type, uint16_t recordClass)
        : m_name(std::move(name)), m_type(type), m_class(recordClass)
    {
    }
    virtual ~CZoneRecord() = default;

    void Write(CDnsStream& stream) const;
    void Read(CDnsStream& stream);

    std::wstring m_name;
    uint16_t m_type = 0;
    uint16_t m_class = 0;
};
