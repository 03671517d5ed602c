#pragma once
// Comparison of names without regard to letter case, as the registry and
// the configuration file compare key and section names. Folds the letters
// of ASCII and Latin-1; other characters compare as they are.

#include <string>
#include <string_view>

wchar_t FoldCase(wchar_t c);
std::wstring FoldCase(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
