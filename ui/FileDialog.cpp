/*
 * The open and save dialogs share one helper. It builds the filter from a string resource, seeds
 * the path buffer, sets the flags for the case, and answers the chosen path, or nothing when the
 * dialog returns false.
 */
#include "ui/FileDialog.h"

#include <commdlg.h>

#include "ui/FileFilter.h"
#include "util/Resources.h"

namespace {

std::optional<std::wstring> AskFile(HWND owner, UINT filterId, const wchar_t* defaultExtension, bool save,
                                    const wchar_t* initialName = nullptr)
{
    const std::wstring filter = MakeFileFilter(LoadResourceString(filterId));
    // Room for four times MAX_PATH; lstrcpynW cuts a longer initial name to fit.
    wchar_t path[MAX_PATH * 4] = L"";
    if (initialName)
        lstrcpynW(path, initialName, static_cast<int>(std::size(path)));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // An empty filter text means the dialog shows no filter list.
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(std::size(path));
    // The dialog takes the extension without its dot.
    if (defaultExtension)
        dialog.lpstrDefExt = *defaultExtension == L'.' ? defaultExtension + 1 : defaultExtension;
    dialog.Flags = OFN_EXPLORER | OFN_LONGNAMES | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // Saving asks before it overwrites a file; opening requires the file to exist.
    dialog.Flags |= save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // A cancel and a failure of the dialog both give nothing.
    if (!chosen)
        return std::nullopt;
    return std::wstring(path);
}

}  // namespace

std::optional<std::wstring> AskOpenFile(HWND owner, UINT filterId, const wchar_t* defaultExtension)
{
    return AskFile(owner, filterId, defaultExtension, false);
}

std::optional<std::wstring> AskSaveFile(HWND owner, UINT filterId, const wchar_t* defaultExtension,
                                        const wchar_t* initialName)
{
    return AskFile(owner, filterId, defaultExtension, true, initialName);
}
