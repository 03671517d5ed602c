#pragma once
// The fields of a record's data, visited in wire order. Each record type
// lists its fields once, in CResourceRecord::TransferData; the writer and the
// reader of CResourceRecord are the two visitors, so the encoder and the
// decoder of a type cannot drift apart.

#include <cstdint>
#include <string>

class CBinaryBuffer;

class CRecordFields {
public:
    virtual ~CRecordFields() = default;

    virtual void Name(std::wstring& name) = 0;
    virtual void UInt16(uint16_t& value) = 0;
    virtual void UInt32(uint32_t& value) = 0;
    // A time held in 64 bits that travels as its low 32 bits.
    virtual void Time32(uint64_t& time) = 0;
    // A time held in 64 bits that travels as its low 48 bits.
    virtual void Time48(uint64_t& time) = 0;
    // A 16-bit size followed by that many bytes.
    virtual void Sized(CBinaryBuffer& bytes) = 0;
    // All the rest of the record data, as it is.
    virtual void Rest(CBinaryBuffer& bytes) = 0;
};
