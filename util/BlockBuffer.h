#pragma once
// The block handling MD5 and SHA-2 share: bytes are collected into whole
// blocks for the compression function, and a message ends with 0x80, zeros
// and the length field at the end of its last block.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

template <size_t BlockSize>
class CBlockBuffer {
public:
    // Hands every completed block to transform(const uint8_t* block).
    template <typename Transform>
    void Append(std::span<const uint8_t> bytes, Transform&& transform)
    {
        m_length += bytes.size();
        while (!bytes.empty()) {
            size_t take = std::min(bytes.size(), BlockSize - m_used);
            std::copy_n(bytes.begin(), take, m_block.begin() + m_used);
            m_used += take;
            bytes = bytes.subspan(take);
            if (m_used == BlockSize) {
                transform(m_block.data());
                m_used = 0;
            }
        }
    }

    // Pads the message so that lengthField ends the last block.
    template <typename Transform>
    void Finish(std::span<const uint8_t> lengthField, Transform&& transform)
    {
        static constexpr std::array<uint8_t, BlockSize> kPadding = {0x80};
        const size_t lengthAt = BlockSize - lengthField.size();
        const size_t padding = (m_used < lengthAt ? lengthAt : lengthAt + BlockSize) - m_used;
        Append(std::span(kPadding).first(padding), transform);
        Append(lengthField, transform);
    }

    // Message bytes so far.
    uint64_t Length() const { return m_length; }

private:
    std::array<uint8_t, BlockSize> m_block{};
    size_t m_used = 0;
    uint64_t m_length = 0;
};
