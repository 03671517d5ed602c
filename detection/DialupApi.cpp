#include "detection/DialupApi.h"

#include <mutex>

#include "detection/SimulatedDialupApi.h"
#include "detection/SystemDialupApi.h"

namespace {

std::mutex g_lock;
std::unique_ptr<CDialupApi> g_api;

// Wine's remote access answers empty lists and dials that do nothing, and
// its routing calls end the process.
bool RemoteAccessIsStubbed()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

CDialupApi& CDialupApi::Get()
{
    std::lock_guard guard(g_lock);
    if (!g_api) {
        if (RemoteAccessIsStubbed())
            g_api = std::make_unique<CSimulatedDialupApi>();
        else
            g_api = std::make_unique<CSystemDialupApi>();
    }
    return *g_api;
}

void CDialupApi::SetForTest(std::unique_ptr<CDialupApi> api)
{
    std::lock_guard guard(g_lock);
    g_api = std::move(api);
}
