#pragma once
// The filter of a file dialog from its string-table form
// "Name (*.ext)|*.ext||": every "|" becomes a NUL, and the list always ends
// with two NULs (the second is the string's own terminator).

#include <string>
#include <string_view>

std::wstring MakeFileFilter(std::wstring_view text);
