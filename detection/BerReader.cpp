/*
 * Parses tag-length-value elements over a byte span and moves the cursor only once the whole
 * element is known to fit. The tag-checking Next puts the position back on a mismatch. The static
 * decoders turn an element's content into 64-bit integers.
 */
#include "detection/BerReader.h"

std::optional<CBerReader::Element> CBerReader::Next()
{
    std::size_t pos = m_pos;
    const std::size_t size = m_bytes.size();
    if (pos + 2 > size)
        return std::nullopt;
    const std::uint8_t tag = m_bytes[pos++];
    if ((tag & 0x1F) == 0x1F)  // tag numbers above 30 never occur in SNMP
        return std::nullopt;
    std::size_t length = m_bytes[pos++];
    if (length & 0x80) {
        const std::size_t count = length & 0x7F;
        // In the long form the low seven bits count the length bytes; e.g. 0x82 0x01 0x00 gives
        // count 2 and length 256.
        if (count == 0 || count > 4 || pos + count > size)  // indefinite or absurd
            return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < count; ++i)
            length = (length << 8) | m_bytes[pos++];
    }
    // Compared as size - pos, which cannot wrap because pos never passes size here, so a huge
    // length cannot overflow an addition.
    if (length > size - pos)
        return std::nullopt;
    Element element{tag, m_bytes.subspan(pos, length)};
    m_pos = pos + length;
    return element;
}

std::optional<CBerReader::Element> CBerReader::Next(std::uint8_t tag)
{
    const std::size_t saved = m_pos;
    std::optional<Element> element = Next();
    if (element && element->tag == tag)
        return element;
    m_pos = saved;
    return std::nullopt;
}

std::optional<std::int64_t> CBerReader::ToSigned(std::span<const std::uint8_t> content)
{
    if (content.empty() || content.size() > 8)
        return std::nullopt;
    // Sign-extend from the first byte, then shift the rest in unsigned.
    std::uint64_t value = (content[0] & 0x80) ? ~std::uint64_t{0} : 0;
    for (std::uint8_t byte : content)
        value = (value << 8) | byte;
    return static_cast<std::int64_t>(value);
}

std::optional<std::uint64_t> CBerReader::ToUnsigned(std::span<const std::uint8_t> content)
{
    // A leading zero byte that only keeps the value positive is dropped, so a full 64-bit value
    // sent in nine bytes still decodes.
    if (content.size() == 9 && content[0] == 0)
        content = content.subspan(1);
    if (content.empty() || content.size() > 8)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::uint8_t byte : content)
        value = (value << 8) | byte;
    return value;
}
