#pragma once
// Versions of four numbers ("a.b.c.d") as plug-in files and the plug-in set
// file give them, packed into 64 bits the way a version resource does:
// (a << 16 | b) in the high half, (c << 16 | d) in the low half.

#include <cstdint>
#include <string_view>

// False when the text does not begin with four dotted numbers. Blanks and a
// sign may precede each number; anything after the fourth is ignored.
bool ParsePluginVersion(std::wstring_view text, uint64_t& version);

constexpr uint64_t MakePluginVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (uint64_t{(a << 16) | (b & 0xFFFF)} << 32) | ((c << 16) | (d & 0xFFFF));
}
