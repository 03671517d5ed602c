#pragma once
// Turns a file type's "shell\open\command" text into the part that comes
// before the file argument, so that a file name of our own can be appended.

#include <string>
#include <string_view>

// Removes the "%1" placeholder (or the quoted "\"%1\"") and everything after
// it, then surrounding blanks. A command without a placeholder is only
// trimmed.
std::wstring CommandWithoutFileArgument(std::wstring_view command);
