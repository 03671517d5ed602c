#pragma once
// The program file the build makes next to the tests: it carries the
// program's string table and version resource.

#include "util/Folders.h"

#include <string>

// <build>\app\Quorvex.exe, found from <build>\tests\util\util_tests.exe.
inline std::wstring BuiltProgramPath()
{
    std::wstring path;
    if (!GetModulePath(nullptr, path))
        return {};
    for (int level = 0; level < 3; ++level)
        path.erase(path.find_last_of(L'\\'));
    return path + L"\\app\\Quorvex.exe";
}
