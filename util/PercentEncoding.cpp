/*
 * Percent-encodes text as UTF-8 bytes with uppercase hex digits. Decoding gathers the escaped
 * bytes and the literal text, itself converted to UTF-8, into one byte string, then reads it as
 * UTF-8. Multi-byte escapes like "%C3%A9" thereby decode to a single character.
 */
#include "util/PercentEncoding.h"

#include "util/DigitValue.h"
#include "util/Utf.h"

namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::wstring PercentEncode(std::wstring_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring out;
    for (unsigned char c : utf::ToUtf8(text)) {
        if (IsUnreserved(c)) {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(kHex[c >> 4]);
            out += static_cast<wchar_t>(kHex[c & 0xF]);
        }
    }
    return out;
}

std::wstring PercentDecode(std::wstring_view text)
{
    std::string bytes;
    size_t literal = 0;  // start of the text not yet taken over
    // The condition leaves room for two digits after a "%": in "%41%4" the first escape becomes
    // 'A', while "%4" is too short and is kept as literal text.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != L'%' || DigitValue(text[i + 1]) >= 16 || DigitValue(text[i + 2]) >= 16)
            continue;
        bytes += utf::ToUtf8(text.substr(literal, i - literal));
        bytes += static_cast<char>(DigitValue(text[i + 1]) * 16 + DigitValue(text[i + 2]));
        i += 2;
        literal = i + 1;
    }
    bytes += utf::ToUtf8(text.substr(literal));
    return utf::FromUtf8(bytes);
}
