#pragma once
// A bounds-checked cursor over BER-encoded bytes (the subset SNMP uses:
// one-byte tags, definite lengths). Every read checks what is left and
// fails instead of reading past the end; a failed read leaves the cursor
// where it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class CBerReader {
public:
    struct Element {
        std::uint8_t tag = 0;
        std::span<const std::uint8_t> content;
    };

    explicit CBerReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_pos == m_bytes.size(); }

    // The next tag-length-value; none when the tag is a multi-byte one, the
    // length is indefinite or longer than four bytes, or the content runs
    // past the end.
    std::optional<Element> Next();
    // The next element when its tag is the given one.
    std::optional<Element> Next(std::uint8_t tag);

    // Content decoders: a signed integer of at most 8 bytes; an unsigned one
    // of at most 8 value bytes (plus one leading zero byte).
    static std::optional<std::int64_t> ToSigned(std::span<const std::uint8_t> content);
    static std::optional<std::uint64_t> ToUnsigned(std::span<const std::uint8_t> content);

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};
