#pragma once
// What is installed of each part that an upgrade check can offer, read
// from the program folder: the program (its own version and language), the
// language libraries ("QxRes*.dll", each by its version resource's first
// translation), the plug-in set ("plugins.ver") and the detection scripts
// and router list ("scripts.cfg", "routers.cfg"), each by the FileVersion
// of its section "Version". A part that is missing, or whose version
// cannot be read, counts as version 0: any offer of it is newer.

#include <cstdint>
#include <string>

#include "ddns/VersionFile.h"

class CInstalledPackages {
public:
    struct Program {
        uint64_t version = 0;
        uint16_t language = 0x0409;
    };

    // `folder` ends with a backslash.
    static CInstalledVersions Read(const std::wstring& folder, const Program& program, uint16_t languageInUse,
                                   const std::wstring& pluginSetId);
    // [Version] FileVersion of an INF file; 0 when missing or malformed.
    static uint64_t ReadFileVersion(const std::wstring& path);
};
