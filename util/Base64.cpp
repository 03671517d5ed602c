#include "util/Base64.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <typename Text>
Text EncodeAs(std::span<const uint8_t> bytes)
{
    Text text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (count > 1)
            group |= uint32_t{bytes[i + 1]} << 8;
        if (count > 2)
            group |= bytes[i + 2];
        // count bytes fill count + 1 characters; "=" makes up the four.
        for (size_t c = 0; c < 4; ++c)
            text.push_back(c <= count ? kAlphabet[(group >> (18 - 6 * c)) & 0x3F] : '=');
    }
    return text;
}

// The six bits a character stands for, or -1 outside the alphabet. Takes the
// whole code unit, so a wide character is never mistaken for the ASCII
// character of its low byte.
int SextetOf(uint32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<int>(c - 'a') + 26;
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0') + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

template <typename Char>
std::vector<uint8_t> DecodeText(std::basic_string_view<Char> text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (Char ch : text) {
        int sextet = SextetOf(static_cast<std::make_unsigned_t<Char>>(ch));
        if (sextet < 0)
            continue;
        bits = bits << 6 | static_cast<uint32_t>(sextet);
        if (++count == 4) {
            bytes.push_back(static_cast<uint8_t>(bits >> 16));
            bytes.push_back(static_cast<uint8_t>(bits >> 8));
            bytes.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // Two characters hold one whole byte (12 bits), three hold two (18 bits).
    if (count == 2) {
        bytes.push_back(static_cast<uint8_t>(bits >> 4));
    } else if (count == 3) {
        bytes.push_back(static_cast<uint8_t>(bits >> 10));
        bytes.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return bytes;
}

}  // namespace

std::string CBase64::Encode(std::span<const uint8_t> bytes)
{
    return EncodeAs<std::string>(bytes);
}

std::string CBase64::Encode(std::string_view bytes)
{
    return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::wstring CBase64::EncodeWide(std::span<const uint8_t> bytes)
{
    return EncodeAs<std::wstring>(bytes);
}

std::vector<uint8_t> CBase64::Decode(std::string_view text)
{
    return DecodeText(text);
}

std::vector<uint8_t> CBase64::Decode(std::wstring_view text)
{
    return DecodeText(text);
}
