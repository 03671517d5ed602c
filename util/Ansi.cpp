/*
 * Converts between UTF-16 and the system ANSI code page in two calls each: the first measures the
 * result, the second fills a buffer of exactly that size.
 */
#include "util/Ansi.h"

#include <windows.h>

#include <climits>

std::string ToAnsi(std::wstring_view text)
{
    // Empty input answers empty, and so does input longer than INT_MAX, since the API counts in
    // int.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    // The length is given explicitly, so no terminator is counted or written into the string.
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring FromAnsi(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return text;
}
