#pragma once
// Conversions between the program's wide strings and UTF-8, UTF-16 and
// UTF-32. std::wstring holds UTF-16 on Windows and UTF-32 elsewhere; these
// functions are right for both. Invalid input becomes U+FFFD, never an error.

#include <string>
#include <string_view>

namespace utf {

constexpr char32_t kReplacement = 0xFFFD;

// Appends one code point to a wide string (a surrogate pair where wchar_t is
// 16 bits). Surrogates and values above U+10FFFF become U+FFFD.
void AppendCodePoint(std::wstring& out, char32_t codePoint);

// Reads the code point at text[pos] and moves pos past it.
char32_t NextCodePoint(std::wstring_view text, size_t& pos);

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view units);

std::wstring FromUtf32(std::u32string_view units);

}  // namespace utf
