// Stands in for the upgrader of a downloaded package: appends its command
// line to the file that QX_UPGRADE_RECORD names, so that a test can see
// that it ran and with what.
#include <windows.h>

#include <cwchar>

int wmain()
{
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"QX_UPGRADE_RECORD", path, MAX_PATH))
        return 1;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    const wchar_t* line = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::wcslen(line) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return 0;
}
