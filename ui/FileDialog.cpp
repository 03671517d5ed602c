#include "ui/FileDialog.h"

// Placeholder until the file dialogs are built.

std::optional<std::wstring> AskOpenFile(HWND /*owner*/, UINT /*filterId*/, const wchar_t* /*defaultExtension*/)
{
    return std::nullopt;
}

std::optional<std::wstring> AskSaveFile(HWND /*owner*/, UINT /*filterId*/, const wchar_t* /*defaultExtension*/)
{
    return std::nullopt;
}
