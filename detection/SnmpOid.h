#pragma once
// An SNMP object identifier: its numbers, the dotted text form
// (".1.3.6.1.2.1.1.5.0", the leading dot optional) and the BER content
// bytes. Identifiers order as the agents' tables do: number by number, a
// prefix before what extends it.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSnmpOid {
public:
    // More numbers than any table index needs; longer ones are refused.
    static constexpr std::size_t kMaxLength = 128;

    CSnmpOid() = default;
    explicit CSnmpOid(std::vector<std::uint32_t> numbers) : m_numbers(std::move(numbers)) {}

    // At least two numbers, the first 0 to 2, the second below 40 unless
    // the first is 2, each fitting 32 bits.
    static std::optional<CSnmpOid> Parse(std::wstring_view text);
    // BER content bytes of an identifier; none when malformed.
    static std::optional<CSnmpOid> Decode(std::span<const std::uint8_t> content);

    // ".1.3.6.1" form.
    std::wstring ToText() const;
    // BER content bytes (without tag and length); the identifier must be
    // one Parse would accept.
    std::vector<std::uint8_t> Encode() const;

    // This identifier with the given numbers appended.
    CSnmpOid Append(std::initializer_list<std::uint32_t> numbers) const;
    CSnmpOid Append(std::span<const std::uint32_t> numbers) const;
    bool StartsWith(const CSnmpOid& prefix) const;
    const std::vector<std::uint32_t>& Numbers() const { return m_numbers; }
    bool IsEmpty() const { return m_numbers.empty(); }

    std::strong_ordering operator<=>(const CSnmpOid& other) const = default;
    bool operator==(const CSnmpOid& other) const = default;

private:
    static bool IsWellFormed(const std::vector<std::uint32_t>& numbers);

    std::vector<std::uint32_t> m_numbers;
};
