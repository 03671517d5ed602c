#include "util/FormatText.h"

#include <cwchar>
#include <stdio.h>

std::wstring FormatTextV(const wchar_t* format, va_list args)
{
    va_list counting;
    va_copy(counting, args);
    int length = ::_vscwprintf(format, counting);
    va_end(counting);
    if (length <= 0)
        return {};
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
