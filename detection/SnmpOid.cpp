/*
 * Converts SNMP object identifiers between a list of numbers, dotted text and BER content bytes.
 * Parse and Decode refuse malformed input and return nothing. Encode assumes an identifier that
 * Parse would accept. The first two numbers share one encoded number, 40 times the first plus the
 * second. IsWellFormed checks that this sum fits 32 bits and can be split back. Append and
 * StartsWith work on the number list directly and do no checks.
 */
#include "detection/SnmpOid.h"

#include <algorithm>

bool CSnmpOid::IsWellFormed(const std::vector<std::uint32_t>& numbers)
{
    if (numbers.size() < 2 || numbers.size() > kMaxLength || numbers[0] > 2)
        return false;
    // The first two share one encoded number: 40 * first + second.
    if (numbers[0] < 2)
        return numbers[1] < 40;
    // With a first number of 2, 80 plus the second must fit 32 bits; for example, 2.100 encodes as
    // 180.
    return numbers[1] <= 0xFFFFFFFFu - 80;
}

std::optional<CSnmpOid> CSnmpOid::Parse(std::wstring_view text)
{
    // Only one leading dot is skipped.
    if (!text.empty() && text.front() == L'.')
        text.remove_prefix(1);
    std::vector<std::uint32_t> numbers;
    while (true) {
        std::size_t digits = 0;
        std::uint64_t value = 0;
        // The value accumulates in 64 bits, so "4294967296" is caught as too large before it could
        // wrap.
        while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9') {
            value = value * 10 + static_cast<std::uint32_t>(text[digits] - L'0');
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
            ++digits;
        }
        // An empty part, as in "1..3" or a trailing dot in "1.3.", is refused, and so is a count
        // past kMaxLength.
        if (digits == 0 || numbers.size() == kMaxLength)
            return std::nullopt;
        numbers.push_back(static_cast<std::uint32_t>(value));
        text.remove_prefix(digits);
        if (text.empty())
            break;
        if (text.front() != L'.')
            return std::nullopt;
        text.remove_prefix(1);
    }
    if (!IsWellFormed(numbers))
        return std::nullopt;
    return CSnmpOid(std::move(numbers));
}

std::optional<CSnmpOid> CSnmpOid::Decode(std::span<const std::uint8_t> content)
{
    std::vector<std::uint32_t> numbers;
    std::uint64_t value = 0;
    bool inNumber = false;
    for (std::uint8_t byte : content) {
        // A byte of 0x80 at the start of a number would add a zero group, so that encoding is not
        // minimal.
        if (!inNumber && byte == 0x80)  // a leading zero group is not minimal
            return std::nullopt;
        value = (value << 7) | (byte & 0x7F);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
        inNumber = (byte & 0x80) != 0;
        if (inNumber)
            continue;
        if (numbers.empty()) {
            // The first encoded number splits into two: below 40 gives 0.x, below 80 gives
            // 1.(x-40), and anything else gives 2.(x-80). For example, 43 gives 1.3.
            const std::uint32_t first = value < 40 ? 0 : value < 80 ? 1 : 2;
            numbers.push_back(first);
            numbers.push_back(static_cast<std::uint32_t>(value - 40 * first));
        } else {
            if (numbers.size() == kMaxLength)
                return std::nullopt;
            numbers.push_back(static_cast<std::uint32_t>(value));
        }
        value = 0;
    }
    // A last byte with the high bit set leaves a number unfinished; empty content gives no
    // numbers.
    if (inNumber || numbers.empty())
        return std::nullopt;
    return CSnmpOid(std::move(numbers));
}

std::wstring CSnmpOid::ToText() const
{
    std::wstring text;
    for (std::uint32_t number : m_numbers) {
        text += L'.';
        text += std::to_wstring(number);
    }
    return text;
}

std::vector<std::uint8_t> CSnmpOid::Encode() const
{
    std::vector<std::uint8_t> bytes;
    if (m_numbers.size() < 2)
        return bytes;
    auto put = [&bytes](std::uint64_t value) {
        // Ten groups of seven bits cover all 64 bits.
        std::uint8_t groups[10];
        int count = 0;
        do {
            groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value != 0);
        // Emits the groups most significant first, with the high bit set on all but the last; 300
        // becomes 0x82 0x2C.
        while (count > 1)
            bytes.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
        bytes.push_back(groups[0]);
    };
    // Computed in 64 bits, because 2.x can exceed 32 bits before any check.
    put(std::uint64_t{m_numbers[0]} * 40 + m_numbers[1]);
    for (std::size_t i = 2; i < m_numbers.size(); ++i)
        put(m_numbers[i]);
    return bytes;
}

CSnmpOid CSnmpOid::Append(std::initializer_list<std::uint32_t> numbers) const
{
    return Append(std::span<const std::uint32_t>(numbers.begin(), numbers.size()));
}

CSnmpOid CSnmpOid::Append(std::span<const std::uint32_t> numbers) const
{
    std::vector<std::uint32_t> joined = m_numbers;
    joined.insert(joined.end(), numbers.begin(), numbers.end());
    return CSnmpOid(std::move(joined));
}

bool CSnmpOid::StartsWith(const CSnmpOid& prefix) const
{
    // An equal identifier counts as its own prefix, and an empty prefix matches anything.
    return prefix.m_numbers.size() <= m_numbers.size() &&
           std::equal(prefix.m_numbers.begin(), prefix.m_numbers.end(), m_numbers.begin());
}
