/*
 * Read starts from the program's own version and language, raises the language-pack entries from
 * the folder's QxRes libraries, and then adds the plug-in set, the detection scripts and the
 * router list. Every reader falls back to 0, so an empty folder string or an empty folder still
 * yields a filled result.
 */
#include "app/InstalledPackages.h"

#include <windows.h>

#include <algorithm>

#include "ddns/PluginSetVersion.h"
#include "ddns/PluginVersion.h"
#include "util/UniqueHandle.h"
#include "util/VersionInfo.h"

uint64_t CInstalledPackages::ReadFileVersion(const std::wstring& path)
{
    wchar_t text[64] = {};
    // Without the file or the key the text stays empty. Text longer than the 64-character buffer
    // is cut off, and a parse failure answers 0.
    GetPrivateProfileStringW(L"Version", L"FileVersion", L"", text, static_cast<DWORD>(std::size(text)),
                             path.c_str());
    uint64_t version = 0;
    return ParsePluginVersion(text, version) ? version : 0;
}

CInstalledVersions CInstalledPackages::Read(const std::wstring& folder, const Program& program,
                                            uint16_t languageInUse, const std::wstring& pluginSetId)
{
    CInstalledVersions installed;
    installed.program = program.version;
    installed.programLanguage = program.language;
    installed.languageInUse = languageInUse;
    installed.pluginSetId = pluginSetId;
    // The program's own language comes with the program.
    installed.languagePacks[program.language] = program.version;
    if (folder.empty())
        return installed;  // no program folder: nothing else is known

    WIN32_FIND_DATAW data;
    UniqueFindFile find(FindFirstFileW((folder + L"QxRes*.dll").c_str(), &data));
    if (find) {
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            CVersionInfo info;
            FileVersion parts{};
            // Files with no fixed version or with language 0 are skipped, so nothing is recorded
            // under language 0.
            if (!info.Load(folder + data.cFileName) || !info.GetFixedVersion(parts) || info.GetLanguage() == 0)
                continue;
            const uint64_t version = MakePluginVersion(parts[0], parts[1], parts[2], parts[3]);
            // operator[] starts a new language at 0, so std::max keeps the highest version among
            // several files of one language. For example, 1.2 and 1.3 for 0x0407 keep 1.3. A
            // library in the program's own language can raise that entry above the program
            // version.
            uint64_t& kept = installed.languagePacks[info.GetLanguage()];
            kept = std::max(kept, version);
        } while (FindNextFileW(find.get(), &data));
    }

    const CPluginSetVersion plugins = CPluginSetVersion::Read(folder);
    installed.pluginSet = plugins.known ? plugins.version : 0;
    installed.detection = ReadFileVersion(folder + L"scripts.cfg");
    installed.routers = ReadFileVersion(folder + L"routers.cfg");
    return installed;
}
