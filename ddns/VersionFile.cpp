/*
 * Builds the list of upgrade offers from the text of a version file. Read parses the text with
 * CInfFile, then asks Offer about these sections in order: the program's, each language pack
 * listed under Localization, the plug-in set, Detection and Routers. Offer reads the four keys of
 * a section and keeps the package only when it is complete, newer than the installed version and
 * addressed over HTTPS. m_offers is cleared at the start of every Read, so offers never carry over
 * from one read to the next.
 */
#include "ddns/VersionFile.h"

#include <cwchar>
#include <cwctype>

#include "ddns/InfFile.h"
#include "ddns/PluginVersion.h"

namespace {

// Returns the first field of the key's first line in the section, or empty when the section, the
// key or the field is missing, so an absent key and an empty one look alike to callers.
std::wstring Field1(CInfFile& file, const std::wstring& section, const wchar_t* key)
{
    CInfFile::Context line;
    std::wstring value;
    if (!file.FindFirstLine(section, key, line) || !file.GetStringField(line, 1, value))
        return {};
    return value;
}

// A language identifier as "%X" writes it; false for anything else.
bool ParseLanguage(std::wstring_view text, uint16_t& language)
{
    // Allows at most four hex digits, so the value fits 16 bits: "407" gives 4*256 + 0*16 + 7 =
    // 0x407, and "10409" is refused.
    if (text.empty() || text.size() > 4)
        return false;
    uint32_t value = 0;
    for (wchar_t c : text) {
        if (!std::iswxdigit(c))
            return false;
        value = value * 16 + static_cast<uint32_t>(c <= L'9' ? c - L'0' : (std::towupper(c) - L'A' + 10));
    }
    language = static_cast<uint16_t>(value);
    return true;
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

}  // namespace

bool CVersionFile::IsSecureUrl(std::wstring_view url)
{
    constexpr std::wstring_view scheme = L"https://";
    if (url.size() <= scheme.size() || !SameName(url.substr(0, scheme.size()), scheme))
        return false;
    const wchar_t first = url[scheme.size()];
    return first != L'/' && first != L'?' && first != L'#' && first != L'@' && first != L':';
}

void CVersionFile::Offer(CInfFile& file, const std::wstring& section, CUpgradeInfo::Kind kind,
                         uint64_t installed, bool preselected)
{
    // Each section is offered at most once, with names compared without case, so a Localization
    // entry that names a section already offered is dropped here.
    for (const CUpgradeInfo& offered : m_offers)
        if (SameName(offered.section, section))
            return;
    CUpgradeInfo info;
    info.kind = kind;
    info.section = section;
    info.versionText = Field1(file, section, L"Version");
    info.url = Field1(file, section, L"URL");
    info.description = Field1(file, section, L"Description");
    info.comments = Field1(file, section, L"Comments");
    // Comments is optional; the other three keys must be non-empty.
    if (info.versionText.empty() || info.url.empty() || info.description.empty())
        return;
    // Only a strictly higher packed version passes, so an equal version is not offered. A language
    // pack that is not installed is compared with 0.
    if (!ParsePluginVersion(info.versionText, info.version) || info.version <= installed)
        return;
    if (!IsSecureUrl(info.url))
        return;
    info.preselected = preselected;
    info.selected = preselected;
    m_offers.push_back(std::move(info));
}

bool CVersionFile::Read(std::wstring_view text, const CInstalledVersions& installed)
{
    m_offers.clear();
    m_lastError = 0;
    CInfFile file;
    if (!file.Parse(text)) {
        m_lastError = file.GetLastError();
        return false;
    }

    // "%04X" pads the number to four digits, so 0x0409 becomes "0409".
    wchar_t program[8];
    std::swprintf(program, 8, L"%04X", static_cast<unsigned>(installed.programLanguage));
    Offer(file, program, CUpgradeInfo::Kind::Program, installed.program, true);

    // Keys 1, 2, 3 and so on are looked up in turn. The first missing number ends the list, while
    // a key whose field is empty is only skipped.
    for (size_t n = 1; n <= kMaxLanguagePacks; ++n) {
        CInfFile::Context line;
        std::wstring section;
        if (!file.FindFirstLine(L"Localization", std::to_wstring(n), line))
            break;
        if (!file.GetStringField(line, 1, section) || section.empty())
            continue;
        uint16_t language = 0;
        uint64_t version = 0;
        bool inUse = false;
        // A section name that is not a language number is still offered, but as not installed and
        // not preselected.
        if (ParseLanguage(section, language)) {
            if (auto pack = installed.languagePacks.find(language); pack != installed.languagePacks.end())
                version = pack->second;
            inUse = language == installed.languageInUse;
        }
        Offer(file, section, CUpgradeInfo::Kind::Language, version, inUse);
    }

    Offer(file, installed.pluginSetId.empty() ? std::wstring(L"plug-ins") : installed.pluginSetId,
          CUpgradeInfo::Kind::Plugins, installed.pluginSet, true);
    Offer(file, L"Detection", CUpgradeInfo::Kind::Detection, installed.detection, true);
    Offer(file, L"Routers", CUpgradeInfo::Kind::Routers, installed.routers, true);
    return true;
}
