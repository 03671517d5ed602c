#pragma once
// Shows the windows of a test in German: the German language library as
// it ships (copied to "languages" beside the test program) is the resource
// module while this object lives.

#include <windows.h>

#include <string>

#include "util/Resources.h"
#include "util/UniqueHandle.h"

class CGermanResources {
public:
    CGermanResources()
    {
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        std::wstring path(module);
        path = path.substr(0, path.find_last_of(L'\\') + 1) + L"languages\\QxResDeu.dll";
        m_library.reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        if (m_library)
            SetResourceModule(m_library.get());
    }
    ~CGermanResources()
    {
        SetResourceModule(nullptr);
    }
    CGermanResources(const CGermanResources&) = delete;
    CGermanResources& operator=(const CGermanResources&) = delete;

    bool IsLoaded() const { return static_cast<bool>(m_library); }

private:
    UniqueModule m_library;
};
