#pragma once
// Text in the system's ANSI code page, as older protocols and APIs take it.

#include <string>
#include <string_view>

std::string ToAnsi(std::wstring_view text);
// Characters the code page cannot convert are dropped, never an error.
std::wstring FromAnsi(std::string_view bytes);
