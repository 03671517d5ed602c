#pragma once
// Libraries loaded at run time.

#include "util/UniqueHandle.h"

#include <string_view>

// A bare file name ("shell32.dll") is loaded from the system directory, so
// that a file of that name in the program's or the current folder is never
// taken instead; a path is loaded as given. flags as for LoadLibraryEx.
// A null handle on failure, with the last error set.
UniqueModule LoadSystemLibrary(std::wstring_view name, DWORD flags = 0);

// A library handle that is freed when the object goes.
class CModule {
public:
    CModule() = default;
    explicit CModule(UniqueModule module) : m_module(std::move(module)) {}

    // Loads through LoadSystemLibrary, freeing what was loaded before.
    bool Load(std::wstring_view name, DWORD flags = 0);

    HMODULE Get() const noexcept { return m_module.get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(m_module); }

    // The entry point name as the function type F ("DllGetVersion"); null
    // when the library is not loaded or lacks it.
    template <typename F>
    F GetProc(const char* name) const
    {
        if (!m_module)
            return nullptr;
        // Through a generic function type: FARPROC itself does not convert.
        auto proc = reinterpret_cast<void (*)()>(::GetProcAddress(m_module.get(), name));
        return reinterpret_cast<F>(proc);
    }

private:
    UniqueModule m_module;
};
