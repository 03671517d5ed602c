#pragma once
// Installs a plug-in file named on the command line into the program
// folder and tells the user how it went.

#include <windows.h>

#include <string>

// False when the file is not a plug-in: the program then does not start.
bool InstallPlugin(HWND owner, const std::wstring& path);
