#include "util/Resources.h"

#include <atomic>

namespace {

std::atomic<HMODULE> g_resourceModule{nullptr};

}  // namespace

void SetResourceModule(HMODULE module)
{
    g_resourceModule = module;
}

HMODULE GetResourceModule()
{
    HMODULE module = g_resourceModule;
    return module ? module : ::GetModuleHandleW(nullptr);
}

std::wstring LoadResourceString(UINT id)
{
    // With a length of 0 LoadString answers a pointer to the resource itself.
    const wchar_t* text = nullptr;
    int length = ::LoadStringW(GetResourceModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}
