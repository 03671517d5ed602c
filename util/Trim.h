#pragma once
// Removing characters of a set from the ends of a text.

#include <string_view>

namespace text {

// Blank, tab, carriage return and line feed.
inline constexpr std::wstring_view kWhiteSpace = L" \t\r\n";
// Blank and tab only.
inline constexpr std::wstring_view kBlanks = L" \t";

std::wstring_view TrimLeft(std::wstring_view text, std::wstring_view chars = kWhiteSpace);
std::wstring_view TrimRight(std::wstring_view text, std::wstring_view chars = kWhiteSpace);
std::wstring_view Trim(std::wstring_view text, std::wstring_view chars = kWhiteSpace);

}  // namespace text
