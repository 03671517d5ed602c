// Sends a menu command to the running program's hidden main window, as its
// tray menu does: PostCommand NUMBER. Exits 1 when no such window exists.

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    const UINT command = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10));
    // The main window is a dialog with the program's name as its caption.
    HWND window = FindWindowW(L"#32770", L"Quorvex");
    if (!window || !PostMessageW(window, WM_COMMAND, command, 0))
        return 1;
    return 0;
}
