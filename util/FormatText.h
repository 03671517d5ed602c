#pragma once
// printf-style formatting of wide texts with the system's conventions: "%s"
// takes a wide string, "%hs" a narrow one (mingw's standard printf family
// would read "%s" as narrow). No length limit.

#include <cstdarg>
#include <string>

std::wstring FormatTextV(const wchar_t* format, va_list args);
std::wstring FormatText(const wchar_t* format, ...);
