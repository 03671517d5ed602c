/*
 * Builds wide strings from printf-style formats and from SYSTEMTIME values. FormatText gathers its
 * arguments and passes them to FormatTextV, which measures the text first and then formats it into
 * a string of exactly that size. FormatSystemTime copies the fields into a tm and lets wcsftime
 * render them.
 */
#include "util/FormatText.h"

#include <windows.h>

#include <ctime>
#include <iterator>

#include <cwchar>
#include <stdio.h>

std::wstring FormatTextV(const wchar_t* format, va_list args)
{
    va_list counting;
    // The list is copied because measuring uses it up, and the original is still needed for the
    // second pass.
    va_copy(counting, args);
    int length = ::_vscwprintf(format, counting);
    va_end(counting);
    // An empty format gives 0 and a bad format gives -1; both return an empty string.
    if (length <= 0)
        return {};
    // The string holds exactly length characters, which _vsnwprintf fills without a terminator of
    // its own; std::wstring keeps its own terminator.
    std::wstring text(static_cast<size_t>(length), L'\0');
    ::_vsnwprintf(text.data(), text.size(), format, args);
    return text;
}

std::wstring FormatText(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatTextV(format, args);
    va_end(args);
    return text;
}

std::wstring FormatSystemTime(const SYSTEMTIME& time, const wchar_t* format)
{
    std::tm parts{};
    parts.tm_year = time.wYear - 1900;
    parts.tm_mon = time.wMonth - 1;
    parts.tm_mday = time.wDay;
    parts.tm_hour = time.wHour;
    parts.tm_min = time.wMinute;
    parts.tm_sec = time.wSecond;
    parts.tm_wday = time.wDayOfWeek;
    parts.tm_isdst = -1;
    wchar_t text[256];
    // wcsftime returns 0 when the text would not fit in 256 characters, so the result is then
    // empty.
    const size_t length = wcsftime(text, std::size(text), format, &parts);
    return std::wstring(text, length);
}
