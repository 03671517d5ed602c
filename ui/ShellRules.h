#pragma once
// The parts of the shell commands that need no system: the program of a
// file type's open command, and "mailto:" addresses.

#include <string>
#include <string_view>

// The program part of an open command: the text before "\"%1\"", else
// before "%1", else all of it; trimmed of blanks, and of the quotes around
// a program path with blanks ("\"C:\\Program Files\\Ed\\ed.exe\" \"%1\"").
// Environment variables are left for the caller to expand.
std::wstring ProgramOfOpenCommand(std::wstring_view command);

// "mailto:RECIPIENT?subject=...&body=..." with subject and body encoded.
std::wstring BuildMailtoUrl(std::wstring_view recipient, std::wstring_view subject, std::wstring_view body);
