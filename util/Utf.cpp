/*
 * Converts between wide strings and UTF-8, UTF-16 and UTF-32 by passing every character through a
 * single code point. NextCodePoint reads one code point from a wide string and AppendCodePoint
 * writes one, and each chooses its branch at compile time from the width of wchar_t. The To
 * functions loop on NextCodePoint and encode; the From functions decode and feed AppendCodePoint.
 * Malformed input at any stage turns into U+FFFD, so bad data never stops a conversion.
 */
#include "util/Utf.h"

namespace utf {

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsValid(char32_t c) { return c <= 0x10FFFF && !IsSurrogate(c); }

}  // namespace

void AppendCodePoint(std::wstring& out, char32_t codePoint)
{
    if (!IsValid(codePoint))
        codePoint = kReplacement;
    if constexpr (sizeof(wchar_t) == 2) {
        // For example, U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D, and
        // its low ten bits, 0x200, give 0xDE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (codePoint >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(codePoint));
}

char32_t NextCodePoint(std::wstring_view text, size_t& pos)
{
    // The caller must keep pos inside text, because text[pos] is not checked here.
    char32_t c = static_cast<char32_t>(text[pos++]);
    if constexpr (sizeof(wchar_t) == 2) {
        c &= 0xFFFF;
        // A high surrogate combines only with a following low surrogate. A lone or final one falls
        // through to IsValid, becomes U+FFFD and consumes just one unit.
        if (c >= 0xD800 && c <= 0xDBFF && pos < text.size()) {
            char32_t low = static_cast<char32_t>(text[pos]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++pos;
                return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
    }
    return IsValid(c) ? c : kReplacement;
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    // One byte per unit is only a lower bound; longer output makes the string grow.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = NextCodePoint(text, pos);
        // The byte count follows the value: below 0x80 one byte, below 0x800 two, below 0x10000
        // three, otherwise four. U+00E9 gives 0xC3 0xA9. Surrogates never arrive here, because
        // NextCodePoint has already replaced them.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring FromUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        unsigned char lead = static_cast<unsigned char>(bytes[pos]);
        int extra;
        char32_t c;
        char32_t minimum;
        // The lead byte sets how many continuation bytes follow, which of its own bits are
        // payload, and the smallest value that length may encode.
        if (lead < 0x80) {
            extra = 0, c = lead, minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++pos;
            continue;
        }
        size_t next = pos + 1;
        bool complete = true;
        // Each continuation byte adds six bits. For 0xC0 0x80 the result is 0, which is under the
        // minimum 0x80, so the overlong form becomes U+FFFD. Four-byte values above U+10FFFF are
        // replaced later, in AppendCodePoint.
        for (int i = 0; i < extra; ++i, ++next) {
            if (next >= bytes.size() || (static_cast<unsigned char>(bytes[next]) & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(bytes[next]) & 0x3F);
        }
        // A broken sequence yields one replacement and resumes at the first
        // byte that did not belong to it; overlong forms are rejected too.
        AppendCodePoint(out, complete && c >= minimum ? c : kReplacement);
        pos = next;
    }
    return out;
}

std::u16string ToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = NextCodePoint(text, pos);
        // Surrogates were already replaced by NextCodePoint, so only real supplementary code
        // points are split into pairs here.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::wstring FromUtf16(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t pos = 0; pos < units.size(); ++pos) {
        char32_t c = units[pos];
        // A valid pair advances pos by two. An unpaired surrogate stays in c, and AppendCodePoint
        // turns it into U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && pos + 1 < units.size() && units[pos + 1] >= 0xDC00 &&
            units[pos + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[pos + 1] - 0xDC00);
            ++pos;
        }
        AppendCodePoint(out, c);
    }
    return out;
}

std::wstring FromUtf32(std::u32string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    // Units above U+10FFFF or in the surrogate range become U+FFFD.
    for (char32_t c : units)
        AppendCodePoint(out, c);
    return out;
}

}  // namespace utf
