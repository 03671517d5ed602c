#pragma once
// Reader of the version file that the maker publishes for upgrade checks.
// The file uses the INF syntax of the plug-ins, one section per package:
//
//   [0409]            the program, named by its language ("%04X")
//   [Localization]    1 = 407 / 2 = 40C ...: sections of language packs
//   [407]             one language pack, named as Localization writes it
//   [plug-ins]        the plug-in set (or the installation's own "ID")
//   [Detection]       the detection scripts
//   [Routers]         the router list
//
// with the keys "Version" (four dotted numbers), "URL", "Description" and
// "Comments" (optional). A package is offered when its version, address and
// description are there and its version is above the installed one.
// Packages are only ever fetched over HTTPS: a package whose address is
// anything else is not offered.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ddns/UpgradeInfo.h"

// What is installed, to compare the offers with.
struct CInstalledVersions {
    uint16_t programLanguage = 0x0409;  // names the program's section
    uint64_t program = 0;
    uint16_t languageInUse = 0x0409;    // its pack is preselected
    std::map<uint16_t, uint64_t> languagePacks;  // absent: not installed
    std::wstring pluginSetId;           // empty: "plug-ins"
    uint64_t pluginSet = 0;
    uint64_t detection = 0;
    uint64_t routers = 0;
};

class CVersionFile {
public:
    // Localization lines read at most (the list ends at the first gap).
    static constexpr size_t kMaxLanguagePacks = 256;

    // Reads the file's text. False when it is not a readable INF text, with
    // the reader's error in GetLastError; true with the offers (possibly
    // none) in the table's order otherwise.
    bool Read(std::wstring_view text, const CInstalledVersions& installed);

    const std::vector<CUpgradeInfo>& GetOffers() const { return m_offers; }
    uint32_t GetLastError() const { return m_lastError; }

    // True for an "https://" address with a host.
    static bool IsSecureUrl(std::wstring_view url);

private:
    void Offer(class CInfFile& file, const std::wstring& section, CUpgradeInfo::Kind kind,
               uint64_t installed, bool preselected);

    std::vector<CUpgradeInfo> m_offers;
    uint32_t m_lastError = 0;
};
