// Feeds outside bytes to the "routers.cfg" reader; every model it keeps
// must have a page path beginning with "/" and a usable port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ddns/InfFile.h"
#include "detection/RouterList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CInfFile file;
    if (!file.Parse(CInfFile::Decode(std::span<const std::uint8_t>(data, size))))
        return 0;
    CRouterList list;
    list.LoadRouters(file);
    for (const CRouterList::Router& router : list.GetRouters()) {
        if (router.url.empty() || router.url.front() != L'/' || router.port < 1 || router.port > 65535 ||
            router.name.empty())
            std::abort();
        if (router.id != 0 && list.Find(router.id) == nullptr)
            std::abort();
    }
    return 0;
}
