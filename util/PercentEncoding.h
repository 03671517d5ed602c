#pragma once
// Percent-encoding of URL components.

#include <string>
#include <string_view>

// UTF-8 bytes, every byte but the unreserved characters of URLs
// ("A"-"Z", "a"-"z", "0"-"9", "-", ".", "_", "~") as "%XX".
std::wstring PercentEncode(std::wstring_view text);
// The reverse: "%XX" escapes become bytes, read as UTF-8; anything else,
// a "%" without two hex digits included, stays as it is.
std::wstring PercentDecode(std::wstring_view text);
