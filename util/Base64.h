#pragma once
// Base64 (RFC 4648, standard alphabet "A"-"Z", "a"-"z", "0"-"9", "+", "/").
// Encoding pads with "="; decoding is lenient: it skips every character
// outside the alphabet (padding, blanks, line breaks and anything else), so
// text wrapped over several lines decodes like the unbroken text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBase64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    static std::wstring EncodeWide(std::span<const uint8_t> bytes);

    // Each group of four alphabet characters gives three bytes; a final
    // partial group gives as many whole bytes as its bits hold (none for a
    // single character).
    static std::vector<uint8_t> Decode(std::string_view text);
    static std::vector<uint8_t> Decode(std::wstring_view text);
};
