#pragma once
// Names of the files inside a downloaded cabinet. Each one is written into
// the extraction folder under its own name, so a name that reaches out of
// the folder (a path, a drive, "..") or that the file system cannot hold
// is refused before anything is written.

#include <string_view>

bool IsPlainCabinetMemberName(std::wstring_view name);
