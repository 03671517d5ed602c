#pragma once
// A binary archive in memory, used to copy a branch of the item tree
// (duplicating an identity). Values are little-endian; a text is its length
// in UTF-16 code units (int32) followed by the units, so the bytes are the
// same on every platform. Reading past the end or a negative length throws
// std::out_of_range; nothing is read from outside the buffer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CMemoryArchive {
public:
    static constexpr size_t kInitialCapacity = 16 * 1024;

    CMemoryArchive();
    explicit CMemoryArchive(std::vector<uint8_t> bytes);   // for reading

    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteString(std::wstring_view text);
    void WriteBytes(std::span<const uint8_t> bytes);   // raw, no length

    int32_t ReadInt32();
    int64_t ReadInt64();
    std::wstring ReadString();
    // The next text without moving past it.
    std::wstring PeekString();
    std::vector<uint8_t> ReadBytes(size_t count);

    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    size_t GetRemaining() const { return m_bytes.size() - m_position; }
    // Moves the reading position back to the start.
    void Rewind() { m_position = 0; }

private:
    std::span<const uint8_t> Take(size_t count);
    uint64_t ReadLittleEndian(size_t count);
    void WriteLittleEndian(uint64_t value, size_t count);

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};
