/*
 * Appends little-endian integers, length-prefixed UTF-16 texts and raw bytes to a growing byte
 * vector, and reads them back in the same order from m_position. Every read goes through Take,
 * which checks the remaining length before the position moves; PeekString and Rewind move the
 * position back.
 */
#include "config/MemoryArchive.h"

#include <stdexcept>

#include "util/Utf.h"

CMemoryArchive::CMemoryArchive()
{
    m_bytes.reserve(kInitialCapacity);
}

CMemoryArchive::CMemoryArchive(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

void CMemoryArchive::WriteLittleEndian(uint64_t value, size_t count)
{
    // Lowest byte first: 0x01020304 with count 4 appends 04 03 02 01.
    for (size_t i = 0; i < count; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void CMemoryArchive::WriteInt32(int32_t value)
{
    // Goes through uint32_t so a negative value keeps its two's-complement bits: -1 gives FF FF FF
    // FF.
    WriteLittleEndian(static_cast<uint32_t>(value), 4);
}

void CMemoryArchive::WriteInt64(int64_t value)
{
    WriteLittleEndian(static_cast<uint64_t>(value), 8);
}

void CMemoryArchive::WriteString(std::wstring_view text)
{
    const std::u16string units = utf::ToUtf16(text);
    // The prefix counts UTF-16 units after conversion, not wchar_t characters.
    WriteInt32(static_cast<int32_t>(units.size()));
    for (char16_t unit : units)
        WriteLittleEndian(unit, 2);
}

void CMemoryArchive::WriteBytes(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

std::span<const uint8_t> CMemoryArchive::Take(size_t count)
{
    // Checked before the span is made, so a short buffer throws and the position stays where it
    // was.
    if (count > GetRemaining())
        throw std::out_of_range("archive ends early");
    std::span<const uint8_t> bytes(m_bytes.data() + m_position, count);
    m_position += count;
    return bytes;
}

uint64_t CMemoryArchive::ReadLittleEndian(size_t count)
{
    uint64_t value = 0;
    std::span<const uint8_t> bytes = Take(count);
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

int32_t CMemoryArchive::ReadInt32()
{
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(4)));
}

int64_t CMemoryArchive::ReadInt64()
{
    return static_cast<int64_t>(ReadLittleEndian(8));
}

std::wstring CMemoryArchive::ReadString()
{
    const int32_t length = ReadInt32();
    // Each unit takes 2 bytes, so a length above half the remaining bytes cannot be valid;
    // rejecting it first keeps a damaged prefix from reserving a huge buffer.
    if (length < 0 || static_cast<size_t>(length) > GetRemaining() / 2)
        throw std::out_of_range("bad text length in archive");
    std::u16string units;
    units.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        units.push_back(static_cast<char16_t>(ReadLittleEndian(2)));
    return utf::FromUtf16(units);
}

std::wstring CMemoryArchive::PeekString()
{
    const size_t position = m_position;
    std::wstring text = ReadString();
    m_position = position;
    return text;
}

std::vector<uint8_t> CMemoryArchive::ReadBytes(size_t count)
{
    std::span<const uint8_t> bytes = Take(count);
    return {bytes.begin(), bytes.end()};
}
