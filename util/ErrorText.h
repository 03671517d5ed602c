#pragma once
// The texts of error codes: Win32 errors, HRESULTs and the codes of
// libraries that bring their own message tables (WinINet).

#include <windows.h>

#include <string>

// The HRESULT of the Win32 facility (7) for a Win32 error; 0 stays 0 and a
// value that already is an HRESULT (negative) stays as it is.
HRESULT HresultFromWin32(DWORD error);

// The Win32 error carried by code: code itself for a plain error number
// (below 0x10000), the low 16 bits of an HRESULT of the Win32 facility.
// False for any other code.
bool Win32ErrorOf(HRESULT code, DWORD& error);

// A formatter for the codes of one library: answers the message text for
// code (a Win32 error already taken out of its HRESULT), or an empty text
// when the code is not its own.
using ErrorTextFormatter = std::wstring (*)(DWORD code);

// Installs the formatter asked before the system's message table (nullptr
// removes it). Install it once at start-up; any thread may then ask.
void SetErrorTextFormatter(ErrorTextFormatter formatter);

// The message text of a code from a module's message table (nullptr: the
// system's), in the user's default language when there is one, with no
// inserts. Empty when the table has no text for the code.
std::wstring FormatMessageText(HMODULE module, DWORD code);

// The message text for code (the installed formatter first, then the
// system), a Win32 error wrapped in an HRESULT looked up by its low 16 bits,
// trailing CR, LF, tab and blank removed. Empty when nobody knows the code.
std::wstring GetMessageText(HRESULT code);

// GetMessageText followed by " (%d)" with the Win32 error, or " (0x%08X)"
// for any other code: "Access is denied. (5)", "Unspecified error
// (0x80004005)". Without a message text only the part in parentheses.
std::wstring GetErrorText(HRESULT code);
