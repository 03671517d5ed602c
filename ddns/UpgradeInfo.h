#pragma once
// One package that an upgrade check offers: the program, a language pack,
// the plug-in set, the detection scripts or the router list.

#include <cstdint>
#include <string>

struct CUpgradeInfo {
    enum class Kind { Program, Language, Plugins, Detection, Routers };

    Kind kind = Kind::Program;
    std::wstring section;      // the version file's section it came from
    std::wstring url;          // the cabinet to download
    std::wstring description;
    std::wstring comments;
    std::wstring versionText;  // as the version file writes it
    uint64_t version = 0;      // packed as a version resource packs it
    bool selected = false;
    bool preselected = false;
};
