#pragma once
// A resource record of a DNS message's sections 2 to 4: owner name, type,
// class, TTL and the type's data. Derived classes list their data fields in
// TransferData; Write and Read are shared.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CDnsStream;
class CRecordFields;

namespace dns {
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kTypeNs = 2;
constexpr uint16_t kTypeCName = 5;
constexpr uint16_t kTypeSoa = 6;
constexpr uint16_t kTypePtr = 12;
constexpr uint16_t kTypeMx = 15;
constexpr uint16_t kTypeSrv = 33;
constexpr uint16_t kTypeTkey = 249;
constexpr uint16_t kTypeTsig = 250;
constexpr uint16_t kClassIn = 1;
constexpr uint16_t kClassAny = 255;
constexpr uint8_t kOpcodeQuery = 0;
constexpr uint8_t kOpcodeUpdate = 5;

// Whether two names are the same DNS name: ASCII letters compare without
// regard to case, every other character as it is.
bool SameName(std::wstring_view a, std::wstring_view b);
}  // namespace dns

class CResourceRecord {
public:
    CResourceRecord() = default;
    // Class ANY, TTL 0 and no data unless the caller says otherwise.
    CResourceRecord(std::wstring name, uint16_t type);
    virtual ~CResourceRecord() = default;

    // Owner name, type, class, TTL, data length and the data. The length
    // written is that of the data actually written (and is stored back).
    // Raises CDnsFormatError for a name or data DNS cannot carry.
    virtual void Write(CDnsStream& stream);
    // Reads one record at the stream's cursor; the data must fill its
    // length exactly. Raises CDnsFormatError for malformed bytes.
    virtual void Read(CDnsStream& stream);

    // The record at the stream's cursor, of the class its type calls for;
    // a type this program does not know becomes a CUnknownRecord, whose data
    // is kept as it is, so the rest of the message still reads.
    static std::unique_ptr<CResourceRecord> CreateRecord(CDnsStream& stream);

    std::wstring m_name;
    uint16_t m_type = 0;
    uint16_t m_class = 0;
    uint16_t m_rdLength = 0;
    uint32_t m_ttl = 0;

protected:
    // Whether Write sends data: for most types only when the creator set a
    // data length (a record with length 0 deletes an RRset in an update).
    virtual bool HasData() const { return m_rdLength > 0; }
    virtual void TransferData(CRecordFields& fields) = 0;
};
