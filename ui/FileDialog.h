#pragma once
// The file dialogs of the commands: explorer style, long names, no
// read-only box. The filter is a string-table text in the form
// "Name (*.ext)|*.ext||".

#include <windows.h>

#include <optional>
#include <string>

// A file that must exist; nothing when the user cancelled.
std::optional<std::wstring> AskOpenFile(HWND owner, UINT filterId, const wchar_t* defaultExtension);
// A file to write; asks before replacing one. Nothing when cancelled.
// initialName: the name the dialog offers first (none when null).
std::optional<std::wstring> AskSaveFile(HWND owner, UINT filterId, const wchar_t* defaultExtension,
                                        const wchar_t* initialName = nullptr);
