#pragma once
// The module the user-interface resources come from: the program itself, or
// the language library that replaces its texts.

#include <windows.h>

#include <string>

// nullptr: the program's own file. Set from the thread that owns the
// windows while none of them is loading resources.
void SetResourceModule(HMODULE module);
HMODULE GetResourceModule();

// A text of the resource module's string table; empty when missing.
std::wstring LoadResourceString(UINT id);
