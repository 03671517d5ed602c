#include "util/Folders.h"
// Apart from the other folder functions, so that loading a system library
// does not bring in the shell's libraries.

#include "util/SizedText.h"

std::wstring GetSystemFolder()
{
    std::wstring folder;
    ReadSizedText(folder, [](wchar_t* buffer, DWORD size) { return ::GetSystemDirectoryW(buffer, size); });
    return folder;
}
