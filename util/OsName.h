#pragma once
// The name of the operating system, as the system presents it.

#include <windows.h>

#include <string>

// "Microsoft Windows 7 Professional Service Pack 1 (64-bit)": the caption of
// the operating system, its service pack and its architecture, from WMI; at
// most 128 characters. Initialises COM security for the process when nothing
// has yet. The calling thread must have initialised COM.
HRESULT GetOsName(std::wstring& name);
