/*
 * Encodes and decodes resource records. The common header is handled here, and each type's data
 * goes through TransferData, driven by a field writer or reader over a CDnsStream. CreateRecord
 * peeks at the type to pick the derived class, and Read then parses the whole record. Write
 * back-patches the data length once the data is written. SameName compares names with ASCII case
 * folding.
 */
#include "dnsupdate/ResourceRecord.h"

#include "dnsupdate/ARecord.h"
#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/CNameRecord.h"
#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/MxRecord.h"
#include "dnsupdate/NsRecord.h"
#include "dnsupdate/PtrRecord.h"
#include "dnsupdate/RecordFields.h"
#include "dnsupdate/SoaRecord.h"
#include "dnsupdate/SrvRecord.h"
#include "dnsupdate/TkeyRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/UnknownRecord.h"

bool dns::SameName(std::wstring_view a, std::wstring_view b)
{
    // Only ASCII A to Z fold, by adding 32: 'Q' becomes 'q', while non-ASCII capitals stay as they
    // are.
    auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

namespace {

class CFieldWriter final : public CRecordFields {
public:
    explicit CFieldWriter(CDnsStream& stream) : m_stream(stream) {}

    void Name(std::wstring& name) override { m_stream.WriteName(name); }
    void UInt16(uint16_t& value) override { m_stream.WriteUInt16(value); }
    void UInt32(uint32_t& value) override { m_stream.WriteUInt32(value); }
    // Only the low 32 bits travel: a time of 0x100000005 is written as 5.
    void Time32(uint64_t& time) override { m_stream.WriteUInt32(static_cast<uint32_t>(time)); }
    void Time48(uint64_t& time) override { m_stream.WriteTime48(time); }
    void Sized(CBinaryBuffer& bytes) override { m_stream.WriteBuffer(bytes); }
    void Rest(CBinaryBuffer& bytes) override { m_stream.WriteBytes(bytes.Bytes()); }

private:
    CDnsStream& m_stream;
};

class CFieldReader final : public CRecordFields {
public:
    explicit CFieldReader(CDnsStream& stream) : m_stream(stream) {}

    void Name(std::wstring& name) override { name = m_stream.ReadName(); }
    void UInt16(uint16_t& value) override { value = m_stream.ReadUInt16(); }
    void UInt32(uint32_t& value) override { value = m_stream.ReadUInt32(); }
    // Reading zero-extends, so the upper 32 bits of the time come back as zero.
    void Time32(uint64_t& time) override { time = m_stream.ReadUInt32(); }
    void Time48(uint64_t& time) override { time = m_stream.ReadTime48(); }
    void Sized(CBinaryBuffer& bytes) override { m_stream.ReadBuffer(bytes); }
    // Takes Remaining() bytes; inside Read the limit has been set to the end of this record's
    // data.
    void Rest(CBinaryBuffer& bytes) override { bytes.Assign(m_stream.ReadBytes(m_stream.Remaining())); }

private:
    CDnsStream& m_stream;
};

// The objects are default-built, and Read then sets their name, type and class from the wire.
// Unlisted type codes become CUnknownRecord so the message can still be read.
std::unique_ptr<CResourceRecord> NewRecord(uint16_t type)
{
    switch (type) {
    case dns::kTypeA: return std::make_unique<CARecord>();
    case dns::kTypeNs: return std::make_unique<CNsRecord>();
    case dns::kTypeCName: return std::make_unique<CCNameRecord>();
    case dns::kTypeSoa: return std::make_unique<CSoaRecord>();
    case dns::kTypePtr: return std::make_unique<CPtrRecord>();
    case dns::kTypeMx: return std::make_unique<CMxRecord>();
    case dns::kTypeSrv: return std::make_unique<CSrvRecord>();
    case dns::kTypeTkey: return std::make_unique<CTkeyRecord>();
    case dns::kTypeTsig: return std::make_unique<CTsigRecord>();
    default: return std::make_unique<CUnknownRecord>();
    }
}

}  // namespace

CResourceRecord::CResourceRecord(std::wstring name, uint16_t type)
    : m_name(std::move(name)), m_type(type), m_class(dns::kClassAny)
{
}

void CResourceRecord::Write(CDnsStream& stream)
{
    stream.WriteName(m_name);
    stream.WriteUInt16(m_type);
    stream.WriteUInt16(m_class);
    stream.WriteUInt32(m_ttl);
    // The length is written as a placeholder and patched once the data is known: with the
    // placeholder at offset 40 and the stream at 54 afterwards, the length is 54 - 40 - 2 = 12.
    const size_t lengthAt = stream.Length();
    stream.WriteUInt16(0);
    // Without data, the placeholder zero stays as the final length and m_rdLength is left as it
    // was.
    if (!HasData())
        return;
    CFieldWriter writer(stream);
    TransferData(writer);
    const size_t length = stream.Length() - lengthAt - 2;
    if (length > 0xFFFF)
        throw CDnsFormatError("record data longer than 65535 octets");
    m_rdLength = static_cast<uint16_t>(length);
    stream.PatchUInt16(lengthAt, m_rdLength);
}

void CResourceRecord::Read(CDnsStream& stream)
{
    m_name = stream.ReadName();
    m_type = stream.ReadUInt16();
    m_class = stream.ReadUInt16();
    m_ttl = stream.ReadUInt32();
    m_rdLength = stream.ReadUInt16();
    if (!HasData())
        return;  // no data: in an update, the deletion form of the record
    const size_t outerLimit = stream.Limit();
    // The limit keeps the type's field reads inside this record's data.
    const size_t end = stream.Position() + m_rdLength;
    stream.SetLimit(end);
    CFieldReader reader(stream);
    TransferData(reader);
    // Fields that stop short of the declared length fail here rather than leaving the cursor
    // inside the data.
    if (stream.Position() != end)
        throw CDnsFormatError("record data shorter than its length");
    // Restoring the outer limit lets the next record of the message be read.
    stream.SetLimit(outerLimit);
}

std::unique_ptr<CResourceRecord> CResourceRecord::CreateRecord(CDnsStream& stream)
{
    const size_t start = stream.Position();
    // Name and type are read only to peek; seeking back lets Read parse the record from its owner
    // name.
    stream.ReadName();
    const uint16_t type = stream.ReadUInt16();
    stream.Seek(start);
    std::unique_ptr<CResourceRecord> record = NewRecord(type);
    record->Read(stream);
    return record;
}
