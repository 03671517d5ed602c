#pragma once
// Test fixtures written field by field: numbers are octets, texts are their
// ASCII octets, so a label reads as 3, "web".

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

using WirePiece = std::variant<int, const char*>;

inline std::vector<uint8_t> Wire(std::initializer_list<WirePiece> pieces)
{
    std::vector<uint8_t> bytes;
    for (const WirePiece& piece : pieces) {
        if (const int* octet = std::get_if<int>(&piece)) {
            bytes.push_back(static_cast<uint8_t>(*octet));
        } else {
            for (char c : std::string_view(std::get<const char*>(piece)))
                bytes.push_back(static_cast<uint8_t>(c));
        }
    }
    return bytes;
}

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}
