// QxUAC.exe: Quorvex starts it elevated to remove the customisation values
// "About" and "ID" of the program's machine-wide key, which a standard
// user may not write.
//
//   QxUAC rst      removes the values; exit code 0 once neither is there
//                  any more, -1 when one of them could not be removed
//
// Anything else, or a start without administrator rights, shows why in a
// message box and exits with -1.

#include <windows.h>

#include <string>

#include "uac-tool/QxUACIds.h"
#include "util/UniqueHandle.h"
#include "util/UserRights.h"

namespace {

constexpr int kFailed = -1;
constexpr wchar_t kProgramKey[] = L"SOFTWARE\\Brenmoor\\Quorvex";

std::wstring LoadText(UINT id, int limit)
{
    std::wstring text(static_cast<size_t>(limit), L'\0');
    text.resize(static_cast<size_t>(LoadStringW(GetModuleHandleW(nullptr), id, text.data(), limit)));
    return text;
}

int ShowError(const std::wstring& caption, UINT id)
{
    MessageBoxW(GetDesktopWindow(), LoadText(id, 512).c_str(), caption.c_str(), MB_ICONERROR | MB_SETFOREGROUND);
    return kFailed;
}

bool DeleteValue(HKEY key, const wchar_t* name)
{
    const LSTATUS status = RegDeleteValueW(key, name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// A value that was not there counts as removed; one that stays (the key
// could not be opened for writing, or the deletion failed) does not.
int RemoveCustomisation()
{
    UniqueRegKey key;
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return kFailed;
    key.reset(opened);
    const bool about = DeleteValue(key.get(), L"About");
    const bool id = DeleteValue(key.get(), L"ID");
    return about && id ? 0 : kFailed;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring caption = LoadText(IDS_UAC_CAPTION, 80);
    if (!IsUserAdmin())
        return ShowError(caption, IDS_UAC_ACCESS_DENIED);
    if (argc == 2 && CompareStringOrdinal(argv[1], -1, L"rst", -1, TRUE) == CSTR_EQUAL)
        return RemoveCustomisation();
    return ShowError(caption, IDS_UAC_INVALID_CALL);
}
