#pragma once
// One DNS message: the header and four sections. Section 1 holds the
// question of a query or the zone of an update; sections 2 to 4 hold
// answer/prerequisite, authority/update and additional records. The header
// counts are the sizes of the sections.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDnsStream;
class CResourceRecord;
class CZoneRecord;

class CDnsPacket {
public:
    using Records = std::vector<std::unique_ptr<CResourceRecord>>;

    // An empty message (to receive a reply into). Every message constructed
    // takes the next identifier of one process-wide counter starting at 1.
    CDnsPacket();
    // A message with an opcode and one section-1 entry (name, type, IN).
    CDnsPacket(uint8_t opcode, std::wstring name, uint16_t type);
    CDnsPacket(const CDnsPacket&) = delete;
    CDnsPacket& operator=(const CDnsPacket&) = delete;
    CDnsPacket(CDnsPacket&&) noexcept;
    CDnsPacket& operator=(CDnsPacket&&) noexcept;
    virtual ~CDnsPacket();

    // Header, then every record of the four sections. Raises
    // CDnsFormatError for a name, record or message DNS cannot carry.
    void Write(CDnsStream& stream) const;
    // Parses the complete message held by stream into this object (which
    // is emptied first). False when the bytes are not a well-formed message;
    // the sections then hold what was read before the fault.
    bool Read(CDnsStream& stream);

    // The code that judges a reply: a non-zero error of a last additional
    // TSIG record, else a non-zero error of a first answer TKEY record, else
    // the header's RCODE.
    int GetResponseCode() const;
    // Whether this message answers request: same identifier, the response
    // flag set and the same opcode.
    bool IsReplyTo(const CDnsPacket& request) const;

    // For a message that was read: the bytes as received, and where its
    // last additional record begins (its signature, when it is signed).
    std::span<const uint8_t> ReceivedBytes() const { return m_received; }
    size_t LastRecordOffset() const { return m_lastRecordOffset; }

    uint16_t m_id = 0;
    uint8_t m_qr = 0;
    uint8_t m_opcode = 0;
    uint8_t m_aa = 0;
    uint8_t m_tc = 0;
    uint8_t m_rd = 0;
    uint8_t m_ra = 0;
    uint8_t m_rcode = 0;

    std::vector<std::unique_ptr<CZoneRecord>> m_zone;  // section 1
    Records m_answers;                                  // section 2: answers / prerequisites
    Records m_authority;                                // section 3: authority / updates
    Records m_additional;                               // section 4

    static constexpr size_t kHeaderSize = 12;

private:
    void Clear();

    std::vector<uint8_t> m_received;
    size_t m_lastRecordOffset = 0;
};
