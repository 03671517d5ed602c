#pragma once
// A new GUID in its registry text form: upper-case hexadecimal digits in
// groups, without the braces ("6B29FC40-CA47-1067-B31D-00DD010662DA").

#include <windows.h>

#include <string>

// 0 with the text, or the error: the generator's status when it made no GUID
// (a GUID unique only on this computer is accepted), 8 when the text could
// not be made.
DWORD NewGuidText(std::wstring& text);
