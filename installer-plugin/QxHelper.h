#pragma once
// The setup program's interface to QxHelper.dll. Functions follow the
// installer's plug-in convention: called as cdecl with the parent window,
// the size of the installer's strings in characters, its variables block
// and the top of its string stack; they return nothing.

#include <windows.h>

// One entry of the installer's string stack: the next entry, then the
// string's characters (the installer's string size of them).
struct InstallerStackEntry {
    InstallerStackEntry* next;
    wchar_t text[1];
};

// Asks every running Quorvex to shut down and returns at once; the stack
// is left as it was.
extern "C" void __cdecl Close(HWND parent, int stringSize, wchar_t* variables, InstallerStackEntry** stackTop);
