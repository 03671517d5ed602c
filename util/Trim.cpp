#include "util/Trim.h"

namespace text {

std::wstring_view TrimLeft(std::wstring_view text, std::wstring_view chars)
{
    const size_t first = text.find_first_not_of(chars);
    return first == std::wstring_view::npos ? std::wstring_view{} : text.substr(first);
}

std::wstring_view TrimRight(std::wstring_view text, std::wstring_view chars)
{
    const size_t last = text.find_last_not_of(chars);
    return last == std::wstring_view::npos ? std::wstring_view{} : text.substr(0, last + 1);
}

std::wstring_view Trim(std::wstring_view text, std::wstring_view chars)
{
    return TrimRight(TrimLeft(text, chars), chars);
}

}  // namespace text
