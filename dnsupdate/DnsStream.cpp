/*
 * Encodes outgoing DNS messages into a growing byte vector and decodes received ones through a
 * cursor bounded by a movable limit. Writers append big-endian integers, length-prefixed buffers
 * and uncompressed names, and PatchUInt16 fills a length slot afterwards. Every read goes through
 * Need first, so a short message raises CDnsFormatError instead of reading past m_limit. SetLimit
 * narrows reads to one record's data; ReadName may follow pointers beyond it but moves the cursor
 * only past the name's own bytes.
 */
#include "dnsupdate/DnsStream.h"

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/DnsFormatError.h"

#include <algorithm>

namespace {

// Names are written as their canonical octets: ASCII and Latin-1 letters
// lower-cased, one octet per character (the same mapping the reader uses).
uint8_t NameOctet(wchar_t c)
{
    // ASCII capitals move up by 32, e.g. 'Q' (0x51) becomes 'q' (0x71).
    if (c >= L'A' && c <= L'Z')
        return static_cast<uint8_t>(c + 32);
    // Latin-1 capitals 0xC0 to 0xDE lower the same way; 0xD7, the multiplication sign, has no
    // lower case and is kept.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<uint8_t>(c + 32);
    // A character beyond Latin-1 cannot fit in one octet, so it becomes '?'.
    if (static_cast<uint32_t>(c) > 0xFF)
        return '?';
    return static_cast<uint8_t>(c);
}

bool IsNameFrame(wchar_t c)
{
    // Only trimmed at the ends of a name; a blank inside a label is written as octet 0x20.
    return c == L'.' || c == L' ';
}

constexpr size_t kMaxPointerHops = 64;

}  // namespace

CDnsStream::CDnsStream()
{
    Reserve(0);
}

CDnsStream::CDnsStream(std::vector<uint8_t> received) : m_bytes(std::move(received)), m_limit(m_bytes.size()) {}

void CDnsStream::Reserve(size_t n)
{
    // With capacity 256 and 250 bytes used, Reserve(10) grows capacity to 256 + max(20, 128) =
    // 384; a request of 300 grows it by 600.
    if (m_bytes.capacity() == 0)
        m_bytes.reserve(std::max(kInitialSize, n));
    else if (m_bytes.size() + n > m_bytes.capacity())
        m_bytes.reserve(m_bytes.capacity() + std::max(2 * n, kGrowth));
}

void CDnsStream::WriteUInt8(uint8_t value)
{
    Reserve(1);
    m_bytes.push_back(value);
}

void CDnsStream::WriteUInt16(uint16_t value)
{
    Reserve(2);
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    m_bytes.push_back(static_cast<uint8_t>(value));
}

void CDnsStream::WriteUInt32(uint32_t value)
{
    WriteUInt16(static_cast<uint16_t>(value >> 16));
    WriteUInt16(static_cast<uint16_t>(value));
}

void CDnsStream::WriteTime48(uint64_t time)
{
    WriteUInt16(static_cast<uint16_t>(time >> 32));
    WriteUInt32(static_cast<uint32_t>(time));
}

void CDnsStream::WriteBuffer(const CBinaryBuffer& buffer)
{
    if (buffer.Size() > 0xFFFF)
        throw CDnsFormatError("field longer than 65535 octets");
    WriteUInt16(static_cast<uint16_t>(buffer.Size()));
    WriteBytes(buffer.Bytes());
}

void CDnsStream::WriteBytes(std::span<const uint8_t> bytes)
{
    Reserve(bytes.size());
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void CDnsStream::WriteName(std::wstring_view name)
{
    size_t first = 0;
    size_t last = name.size();
    // Trimming lets "example.org." and " example.org" encode alike, and turns "." into the root
    // name, a single zero octet.
    while (first < last && IsNameFrame(name[first]))
        ++first;
    while (last > first && IsNameFrame(name[last - 1]))
        --last;
    name = name.substr(first, last - first);

    std::vector<uint8_t> wire;
    // The name is built locally, so nothing reaches the stream when a later check throws.
    wire.reserve(name.size() + 2);
    size_t start = 0;
    while (start < name.size()) {
        size_t dot = name.find(L'.', start);
        if (dot == std::wstring_view::npos)
            dot = name.size();
        const size_t length = dot - start;
        if (length == 0)
            throw CDnsFormatError("empty label in a domain name");
        if (length > kMaxLabelLength)
            throw CDnsFormatError("label longer than 63 octets");
        wire.push_back(static_cast<uint8_t>(length));
        for (size_t i = start; i < dot; ++i)
            wire.push_back(NameOctet(name[i]));
        start = dot + 1;
    }
    wire.push_back(0);
    if (wire.size() > kMaxNameLength)
        throw CDnsFormatError("domain name longer than 255 octets");
    WriteBytes(wire);
}

void CDnsStream::PatchUInt16(size_t offset, uint16_t value)
{
    // Only bytes already appended can be patched.
    if (offset + 2 > m_bytes.size())
        throw CDnsFormatError("patch outside the message");
    m_bytes[offset] = static_cast<uint8_t>(value >> 8);
    m_bytes[offset + 1] = static_cast<uint8_t>(value);
}

void CDnsStream::Need(size_t n) const
{
    // Written as a subtraction so a huge n cannot wrap the sum; the cursor stays at or below
    // m_limit because Seek, SetLimit and every read keep it there.
    if (n > m_limit - m_cursor)
        throw CDnsFormatError("message ends early");
}

uint8_t CDnsStream::ReadUInt8()
{
    Need(1);
    return m_bytes[m_cursor++];
}

uint16_t CDnsStream::ReadUInt16()
{
    Need(2);
    const uint16_t value = static_cast<uint16_t>(m_bytes[m_cursor] << 8 | m_bytes[m_cursor + 1]);
    m_cursor += 2;
    return value;
}

uint32_t CDnsStream::ReadUInt32()
{
    const uint32_t high = ReadUInt16();
    // high is read in its own statement because the order of the two calls inside one expression
    // would be unspecified.
    return high << 16 | ReadUInt16();
}

uint64_t CDnsStream::ReadTime48()
{
    const uint64_t high = ReadUInt16();
    return high << 32 | ReadUInt32();
}

std::span<const uint8_t> CDnsStream::ReadBytes(size_t n)
{
    Need(n);
    std::span<const uint8_t> bytes(m_bytes.data() + m_cursor, n);
    m_cursor += n;
    return bytes;
}

void CDnsStream::ReadBuffer(CBinaryBuffer& buffer)
{
    const uint16_t size = ReadUInt16();
    // A size larger than what remains throws in ReadBytes before buffer is touched.
    buffer.Assign(ReadBytes(size));
}

std::wstring CDnsStream::ReadName()
{
    std::wstring name;
    size_t wireLength = 1;  // the final zero
    size_t hops = 0;
    // Until the first pointer the name is read at the cursor, within the
    // limit; a pointer leads elsewhere in the message, where only its end
    // bounds the reading. A pointer must lead backwards, and the name's
    // length is capped, so every loop ends.
    size_t position = m_cursor;
    size_t end = m_limit;
    bool jumped = false;
    for (;;) {
        if (position >= end)
            throw CDnsFormatError("domain name runs past the message");
        const uint8_t length = m_bytes[position++];
        if (length == 0)
            break;
        // Top two bits set marks a compression pointer whose 14-bit offset is this byte's low six
        // bits plus the next byte: C0 0C points to offset 12, just after the header.
        if ((length & 0xC0) == 0xC0) {
            if (position >= end)
                throw CDnsFormatError("compression pointer runs past the message");
            const size_t pointerAt = position - 1;
            const size_t target = static_cast<size_t>(length & 0x3F) << 8 | m_bytes[position++];
            // Only the first pointer sets the cursor, since the name's bytes in place end right
            // after it.
            if (!jumped)
                m_cursor = position;
            // A pointer at offset 40 may lead to 12, but not to 40 or beyond.
            if (target >= pointerAt || ++hops > kMaxPointerHops)
                throw CDnsFormatError("compression pointer does not lead back");
            jumped = true;
            position = target;
            // The target may lie outside the current record's limit, so only the end of the
            // message bounds the reading there.
            end = m_bytes.size();
            continue;
        }
        if (length & 0xC0)
            throw CDnsFormatError("unsupported label type");
        if (length > end - position)
            throw CDnsFormatError("label runs past the message");
        // Counted as wire octets, so a name assembled through pointers is held to the same
        // 255-octet cap as a literal one.
        wireLength += 1 + length;
        if (wireLength > kMaxNameLength)
            throw CDnsFormatError("domain name longer than 255 octets");
        if (!name.empty())
            name += L'.';
        for (size_t i = 0; i < length; ++i)
            name += static_cast<wchar_t>(m_bytes[position + i]);
        position += length;
    }
    if (!jumped)
        m_cursor = position;
    return name;
}

void CDnsStream::Seek(size_t position)
{
    if (position > m_limit)
        throw CDnsFormatError("position past the message");
    m_cursor = position;
}

void CDnsStream::SetLimit(size_t limit)
{
    // The limit may shrink toward the cursor or grow back to the message end, but not fall behind
    // the cursor, which keeps Remaining from wrapping.
    if (limit > m_bytes.size() || limit < m_cursor)
        throw CDnsFormatError("length runs past the message");
    m_limit = limit;
}
