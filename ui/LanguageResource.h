#pragma once
// One language the interface can be shown in: the built-in one, or a
// "QxRes*.dll" language library of the program folder.

#include <windows.h>

#include <string>

#include "util/VersionInfo.h"

struct CLanguageResource {
    FileVersion version{};   // the library's file version (the program's for the built-in language)
    std::wstring path;       // empty for the built-in language
    std::wstring name;       // the language's native name
    std::wstring translator;
    std::wstring contact;
    LANGID languageId = 0;
};
