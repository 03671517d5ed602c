/*
 * Loads libraries so that a bare file name always resolves to the system folder. When that
 * folder's path cannot be found, nothing is loaded. CModule keeps the handle and frees it when
 * replaced or destroyed.
 */
#include "util/Module.h"

#include "util/Folders.h"

#include <string>

namespace {

bool IsBareFileName(std::wstring_view name)
{
    return name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

}  // namespace

UniqueModule LoadSystemLibrary(std::wstring_view name, DWORD flags)
{
    std::wstring path;
    if (IsBareFileName(name)) {
        path = GetSystemFolder();
        if (path.empty())
            return UniqueModule();
        path += L'\\';
    }
    path += name;
    return UniqueModule(::LoadLibraryExW(path.c_str(), nullptr, flags));
}

bool CModule::Load(std::wstring_view name, DWORD flags)
{
    m_module = LoadSystemLibrary(name, flags);
    return static_cast<bool>(m_module);
}
