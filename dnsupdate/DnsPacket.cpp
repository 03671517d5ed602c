/*
 * Encodes and decodes a DNS message: the header with its flag bits and four section counts, then
 * the zone entries and the answer, authority and additional records. Each packet takes a fresh
 * identifier when it is built, and a reply is matched to its request by identifier and opcode.
 * Reading keeps the message's raw bytes and the offset of its last additional record. An error
 * carried in a trailing TSIG record or a leading TKEY record takes precedence over the header's
 * response code.
 */
#include "dnsupdate/DnsPacket.h"

#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/ResourceRecord.h"
#include "dnsupdate/TkeyRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/ZoneRecord.h"

#include <atomic>

namespace {

// Identifiers only have to differ between the messages of one connection;
// several update workers take them at once.
std::atomic<uint16_t> g_nextId{1};

// Header counts are 16-bit, so a section with more records is refused rather than cut short.
uint16_t Count(size_t size)
{
    if (size > 0xFFFF)
        throw CDnsFormatError("too many records in a section");
    return static_cast<uint16_t>(size);
}

}  // namespace

CDnsPacket::CDnsPacket() : m_id(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

CDnsPacket::CDnsPacket(uint8_t opcode, std::wstring name, uint16_t type) : CDnsPacket()
{
    m_opcode = opcode;
    m_zone.push_back(std::make_unique<CZoneRecord>(std::move(name), type, dns::kClassIn));
}

CDnsPacket::CDnsPacket(CDnsPacket&&) noexcept = default;
CDnsPacket& CDnsPacket::operator=(CDnsPacket&&) noexcept = default;
CDnsPacket::~CDnsPacket() = default;

void CDnsPacket::Write(CDnsStream& stream) const
{
    const size_t start = stream.Length();
    stream.WriteUInt16(m_id);
    // QR is bit 7, the opcode bits 6 to 3, AA bit 2, TC bit 1 and RD bit 0; for example, an update
    // (opcode 5) with no other flags gives 0x28.
    stream.WriteUInt8(static_cast<uint8_t>((m_qr & 1) << 7 | (m_opcode & 0xF) << 3 | (m_aa & 1) << 2 |
                                           (m_tc & 1) << 1 | (m_rd & 1)));
    // RA goes in bit 7 and the response code in the low four bits; the bits between are written as
    // zero.
    stream.WriteUInt8(static_cast<uint8_t>((m_ra & 1) << 7 | (m_rcode & 0xF)));
    stream.WriteUInt16(Count(m_zone.size()));
    stream.WriteUInt16(Count(m_answers.size()));
    stream.WriteUInt16(Count(m_authority.size()));
    stream.WriteUInt16(Count(m_additional.size()));
    for (const auto& entry : m_zone)
        entry->Write(stream);
    for (const Records* section : {&m_answers, &m_authority, &m_additional})
        for (const auto& record : *section)
            record->Write(stream);
    // The size is measured from where this message began in the stream, not from the start of the
    // stream.
    if (stream.Length() - start > CDnsStream::kMaxMessageSize)
        throw CDnsFormatError("message longer than 65535 octets");
}

void CDnsPacket::Clear()
{
    m_zone.clear();
    m_answers.clear();
    m_authority.clear();
    m_additional.clear();
    m_received.clear();
    m_lastRecordOffset = 0;
}

bool CDnsPacket::Read(CDnsStream& stream)
{
    // Clearing first keeps records from an earlier read from mixing with this one.
    Clear();
    try {
        const size_t start = stream.Position();
        m_id = stream.ReadUInt16();
        const uint8_t flags1 = stream.ReadUInt8();
        const uint8_t flags2 = stream.ReadUInt8();
        m_qr = flags1 >> 7;
        m_opcode = (flags1 >> 3) & 0xF;
        m_aa = (flags1 >> 2) & 1;
        m_tc = (flags1 >> 1) & 1;
        m_rd = flags1 & 1;
        m_ra = flags2 >> 7;
        m_rcode = flags2 & 0xF;
        const uint16_t zoneCount = stream.ReadUInt16();
        // The counts are read in header order: answers, authority, additional.
        const uint16_t counts[3] = {stream.ReadUInt16(), stream.ReadUInt16(), stream.ReadUInt16()};
        for (uint16_t i = 0; i < zoneCount; ++i) {
            auto entry = std::make_unique<CZoneRecord>();
            entry->Read(stream);
            m_zone.push_back(std::move(entry));
        }
        Records* sections[3] = {&m_answers, &m_authority, &m_additional};
        for (int s = 0; s < 3; ++s) {
            for (uint16_t i = 0; i < counts[s]; ++i) {
                // The offset is taken relative to the message start before each record, so after
                // the loop it marks where the last record read begins.
                m_lastRecordOffset = stream.Position() - start;
                sections[s]->push_back(CResourceRecord::CreateRecord(stream));
            }
        }
        // Only this message's bytes are kept, from its header to the end of its last record, even
        // if the stream goes further.
        const auto bytes = stream.Bytes().subspan(start, stream.Position() - start);
        m_received.assign(bytes.begin(), bytes.end());
        // With no additional records the offset would point at an answer or authority record, so
        // it is reset.
        if (m_additional.empty())
            m_lastRecordOffset = 0;
        return true;
    } catch (const CDnsFormatError&) {
        m_lastRecordOffset = 0;
        return false;
    }
}

int CDnsPacket::GetResponseCode() const
{
    // The type code alone does not prove the object's class, so the cast is checked before the
    // extended error is read.
    if (!m_additional.empty() && m_additional.back()->m_type == dns::kTypeTsig) {
        const auto* tsig = dynamic_cast<const CTsigRecord*>(m_additional.back().get());
        if (tsig && tsig->m_error != 0)
            return tsig->m_error;
    }
    if (!m_answers.empty() && m_answers.front()->m_type == dns::kTypeTkey) {
        const auto* tkey = dynamic_cast<const CTkeyRecord*>(m_answers.front().get());
        if (tkey && tkey->m_error != 0)
            return tkey->m_error;
    }
    return m_rcode;
}

bool CDnsPacket::IsReplyTo(const CDnsPacket& request) const
{
    // A reply needs QR set and the request's identifier and opcode; the response code plays no
    // part.
    return m_qr == 1 && m_id == request.m_id && m_opcode == request.m_opcode;
}
