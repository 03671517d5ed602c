#pragma once
// An owned block of bytes: a MAC, a key exchange token, the other data of a
// signature or key record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CBinaryBuffer {
public:
    CBinaryBuffer() = default;
    explicit CBinaryBuffer(std::span<const uint8_t> bytes) : m_bytes(bytes.begin(), bytes.end()) {}
    virtual ~CBinaryBuffer() = default;

    // Makes the buffer hold n bytes; their values are unspecified.
    void SetSize(size_t n) { m_bytes.resize(n); }
    void Assign(std::span<const uint8_t> bytes) { m_bytes.assign(bytes.begin(), bytes.end()); }
    void Clear() { m_bytes.clear(); }

    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    bool Empty() const { return m_bytes.empty(); }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

    bool operator==(const CBinaryBuffer&) const = default;

private:
    std::vector<uint8_t> m_bytes;
};
