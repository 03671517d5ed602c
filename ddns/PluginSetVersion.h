#pragma once
// The file "plugins.ver" of the program folder, which describes the
// installed set of plug-ins as a whole.

#include <windows.h>

#include <cstdint>
#include <string>

struct CPluginSetVersion {
    bool known = false;     // "FileVersion" converted
    uint64_t version = 0;   // packed as a version resource packs it
    std::wstring timeStamp = L"n/a";

    // Reads [Version] "FileVersion" and "TimeStamp" of "plugins.ver" in
    // the folder (with its trailing backslash or not).
    static CPluginSetVersion Read(const std::wstring& folder);
};
