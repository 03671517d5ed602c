#include "ui/FileFilter.h"

#include <algorithm>

std::wstring MakeFileFilter(std::wstring_view text)
{
    std::wstring filter(text);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    // Exactly one NUL after the last pattern, whether the text ended with
    // "||", "|" or nothing: the string's terminator is the list's end.
    while (!filter.empty() && filter.back() == L'\0')
        filter.pop_back();
    if (!filter.empty())
        filter.push_back(L'\0');
    return filter;
}
