#pragma once
// The name of the operating system, as the system presents it.

#include <windows.h>

#include <string>
#include <string_view>

// "Microsoft Windows 7 Professional Service Pack 1 (64-bit)": the caption of
// the operating system, its service pack and its architecture, from WMI; at
// most 128 characters. Initialises COM security for the process when nothing
// has yet. The calling thread must have initialised COM.
HRESULT GetOsName(std::wstring& name);

// The name from the system's three answers: the caption without trailing
// blanks, the service pack after a blank and the architecture in
// parentheses, each only when given; cut to 128 characters.
std::wstring ComposeOsName(std::wstring_view caption, std::wstring_view servicePack, std::wstring_view architecture);
