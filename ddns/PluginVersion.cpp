/*
 * Parses "a.b.c.d" text number by number with a reader like "%d" and packs the four parts with
 * MakePluginVersion.
 */
#include "ddns/PluginVersion.h"

namespace {

// One number as "%d" reads it: blanks, an optional sign, at least one digit.
bool ReadNumber(std::wstring_view text, size_t& pos, uint32_t& value)
{
    while (pos < text.size() && (text[pos] == L' ' || (text[pos] >= L'\t' && text[pos] <= L'\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-'))
        negative = text[pos++] == L'-';
    const size_t start = pos;
    uint32_t n = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos)
        n = n * 10 + static_cast<uint32_t>(text[pos] - L'0');  // wraps, as the 32-bit conversion does
    // A minus sign wraps: "-1" gives 0xFFFFFFFF, of which MakePluginVersion keeps only the low 16
    // bits.
    value = negative ? 0u - n : n;
    return pos > start;
}

}  // namespace

bool ParsePluginVersion(std::wstring_view text, uint64_t& version)
{
    uint32_t parts[4];
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // The dot must follow a number at once; blanks are allowed only after it, before the
            // next number.
            if (pos >= text.size() || text[pos] != L'.')
                return false;
            ++pos;
        }
        if (!ReadNumber(text, pos, parts[i]))
            return false;
    }
    version = MakePluginVersion(parts[0], parts[1], parts[2], parts[3]);
    return true;
}
