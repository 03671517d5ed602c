// Feeds arbitrary bytes to the version file reader and checks what it offers.
#include "ddns/VersionFile.h"

#include <cstdint>
#include <cstdlib>

#include "ddns/InfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInstalledVersions installed;
    installed.languagePacks[0x0407] = 1;
    CVersionFile file;
    if (!file.Read(CInfFile::Decode({data, size}), installed))
        return 0;
    for (const CUpgradeInfo& offer : file.GetOffers()) {
        if (!CVersionFile::IsSecureUrl(offer.url) || offer.description.empty() || offer.version == 0)
            std::abort();  // only complete, secure, newer packages are offered
        if (offer.selected != offer.preselected)
            std::abort();
    }
    return 0;
}
