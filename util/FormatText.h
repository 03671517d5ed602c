#pragma once
// printf-style formatting of wide texts with the system's conventions: "%s"
// takes a wide string, "%hs" a narrow one (mingw's standard printf family
// would read "%s" as narrow). No length limit.

#include <cstdarg>
#include <string>

struct _SYSTEMTIME;

std::wstring FormatTextV(const wchar_t* format, va_list args);
std::wstring FormatText(const wchar_t* format, ...);

// A local time as text with the C runtime's strftime conventions of the
// current locale, including Microsoft's "#" flag ("%c", "%#x", "%X", ...).
std::wstring FormatSystemTime(const _SYSTEMTIME& time, const wchar_t* format);
