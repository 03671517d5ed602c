#pragma once
// The DNS wire format's byte stream: writes an outgoing message, and reads a
// received one through a cursor that checks every read against the end of
// the message (or of the record data being read) and raises CDnsFormatError
// instead of reading past it. Integers are in network byte order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBinaryBuffer;

class CDnsStream {
public:
    static constexpr size_t kInitialSize = 256;
    static constexpr size_t kGrowth = 128;
    static constexpr size_t kMaxMessageSize = 65535;
    static constexpr size_t kMaxLabelLength = 63;
    static constexpr size_t kMaxNameLength = 255;  // wire octets, final zero included

    // A stream to compose a message in.
    CDnsStream();
    // A stream that reads a received message.
    explicit CDnsStream(std::vector<uint8_t> received);
    virtual ~CDnsStream() = default;

    // ---- writing (appends at the end) ----
    // Makes room for n more bytes: the first block holds kInitialSize, each
    // later one grows by at least kGrowth or twice the request.
    void Reserve(size_t n);
    void WriteUInt8(uint8_t value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    // The low 48 bits: the high 16 bits first, then the low 32 bits.
    void WriteTime48(uint64_t time);
    // A 16-bit size, then the bytes.
    void WriteBuffer(const CBinaryBuffer& buffer);
    void WriteBytes(std::span<const uint8_t> bytes);
    // A domain name in full (never compressed), canonical: surrounding dots
    // and blanks dropped, letters in lower case. Characters up to U+00FF are
    // one octet each, others become "?". Raises CDnsFormatError for an empty
    // label, a label over 63 octets or a name over 255.
    void WriteName(std::wstring_view name);
    // Overwrites two bytes written before (a length known only afterwards).
    void PatchUInt16(size_t offset, uint16_t value);

    std::span<const uint8_t> Bytes() const { return m_bytes; }
    size_t Length() const { return m_bytes.size(); }
    size_t Capacity() const { return m_bytes.capacity(); }

    // ---- reading (from the cursor; each raises CDnsFormatError past the limit) ----
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint64_t ReadTime48();
    std::span<const uint8_t> ReadBytes(size_t n);
    // A 16-bit size, then that many bytes.
    void ReadBuffer(CBinaryBuffer& buffer);
    // Follows compression pointers (which must point back into the message);
    // labels become one wide character per octet, joined by dots, with no
    // trailing dot; the root name reads as an empty string.
    std::wstring ReadName();

    size_t Position() const { return m_cursor; }
    void Seek(size_t position);
    // Reads stop at the limit (the end of the message unless set closer).
    size_t Limit() const { return m_limit; }
    void SetLimit(size_t limit);
    size_t Remaining() const { return m_limit - m_cursor; }

private:
    void Need(size_t n) const;

    std::vector<uint8_t> m_bytes;
    size_t m_cursor = 0;
    size_t m_limit = 0;
};
