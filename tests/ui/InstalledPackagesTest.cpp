// What is installed of each part an upgrade can offer, read from a program
// folder with language libraries and the data files, and the offers a
// version file then makes.

#include "app/InstalledPackages.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ddns/PluginVersion.h"

namespace {

namespace fs = std::filesystem;

// The language numbers serve as keys of languagePacks and as the language in use passed to Read.
constexpr uint16_t kGerman = 0x0407, kFrench = 0x040C, kItalian = 0x0410, kDutch = 0x0413;
constexpr uint16_t kVersion[] = {QX_PROGRAM_VERSION_PARTS};
// kProgram packs the four parts of the program's version into one number, which the expectations
// compare directly with what Read reports.
constexpr uint64_t kProgram = MakePluginVersion(kVersion[0], kVersion[1], kVersion[2], kVersion[3]);

std::wstring Dotted(uint64_t v)
{
    return std::to_wstring(v >> 48) + L"." + std::to_wstring((v >> 32) & 0xFFFF) + L"." +
           std::to_wstring((v >> 16) & 0xFFFF) + L"." + std::to_wstring(v & 0xFFFF);
}

// Each test works in an empty temporary folder named after the process id, and copies libraries
// into it from the "languages" folder beside the test program.
class InstalledPackagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        m_languages = fs::path(module).parent_path() / L"languages";
        m_folder = fs::temp_directory_path() / ("qx-installed-" + std::to_string(GetCurrentProcessId()));
        // Clearing first removes anything left by an earlier run that had the same process id.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Overwrites the named file in the temporary folder with the given text.
    void Write(const char* name, const std::string& text) { std::ofstream(m_folder / name) << text; }
    // The folder goes with a trailing backslash, the program's version with language 0x0409, and
    // an empty last argument; only the language in use varies.
    CInstalledVersions Read(uint16_t inUse = 0x0409)
    {
        return CInstalledPackages::Read(m_folder.wstring() + L"\\", {kProgram, 0x0409}, inUse, L"");
    }

    fs::path m_languages;
    fs::path m_folder;
};

TEST_F(InstalledPackagesTest, EachDataFileCountsByItsVersionAndZeroWithoutOne)
{
    // Each row's text is written to all three data files at once, so each of pluginSet, detection
    // and routers must read the same value: a four-part FileVersion in [Version] counts even with
    // blanks around '=' and other keys beside it, while three parts, an empty value, another
    // section or no file give 0.
    struct Row {
        const char* text;  // null: no file
        uint64_t version;
    } rows[] = {
        {"[Version]\nFileVersion=2.3.4.5\n", MakePluginVersion(2, 3, 4, 5)},
        {"; data\n[Version]\nTimeStamp=x\nFileVersion = 1.0.0.12\n[List]\n1=a\n", MakePluginVersion(1, 0, 0, 12)},
        {"[Version]\nFileVersion=1.2.3\n", 0},
        {"[Version]\nFileVersion=\n", 0},
        {"[Other]\nFileVersion=9.9.9.9\n", 0},
        {nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "no file");
        for (const char* name : {"plugins.ver", "scripts.cfg", "routers.cfg"}) {
            // Removing first means the "no file" row finds none of the files the rows before it
            // wrote.
            fs::remove(m_folder / name);
            if (row.text)
                Write(name, row.text);
        }
        const CInstalledVersions installed = Read();
        EXPECT_EQ(installed.pluginSet, row.version);
        EXPECT_EQ(installed.detection, row.version);
        EXPECT_EQ(installed.routers, row.version);
        EXPECT_EQ(installed.program, kProgram);
    }
}

TEST_F(InstalledPackagesTest, LanguagePacksCountByTheirLibrariesVersionAndTheProgramsOwnLanguageByTheProgram)
{
    // QxResJunk.dll has the library prefix but is only text, and Other.dll lacks the prefix;
    // neither may add an entry, so the map holds just four languages.
    for (const wchar_t* name : {L"QxResDeu.dll", L"QxResOld.dll", L"QxResNew.dll"})
        fs::copy_file(m_languages / name, m_folder / name);
    Write("QxResJunk.dll", "not a library");
    Write("Other.dll", "not one of ours");

    const CInstalledVersions installed = Read(kGerman);
    const std::map<uint16_t, uint64_t> expected = {
        {0x0409, kProgram},
        {kGerman, kProgram},
        {kFrench, MakePluginVersion(1, 12, 0, 0)},
        {kItalian, MakePluginVersion(kVersion[0], kVersion[1] + 1, 0, 0)},
    };
    EXPECT_EQ(installed.languagePacks, expected);
    EXPECT_EQ(installed.languageInUse, kGerman);
}

TEST_F(InstalledPackagesTest, TheOffersCompareEachPartWithWhatIsInstalled)
{
    fs::copy_file(m_languages / L"QxResDeu.dll", m_folder / L"QxResDeu.dll");
    fs::copy_file(m_languages / L"QxResOld.dll", m_folder / L"QxResOld.dll");
    Write("plugins.ver", "[Version]\nFileVersion=2.0.0.0\n");
    Write("scripts.cfg", "[Version]\nFileVersion=1.0.0.1\n");
    // No router list.

    const std::wstring newer = Dotted(kProgram + 1);
    auto section = [](const std::wstring& name, const std::wstring& version) {
        return L"[" + name + L"]\nVersion=" + version + L"\nURL=https://u.example/" + name +
               L".cab\nDescription=" + name + L"\n";
    };
    const std::wstring text = section(L"0409", Dotted(kProgram)) +
                              L"[Localization]\n1=407\n2=40C\n3=413\n" + section(L"407", newer) +
                              section(L"40C", L"1.12.0.0") + section(L"413", L"1.0.0.0") +
                              section(L"plug-ins", L"2.0.0.0") + section(L"Detection", L"1.0.0.2") +
                              section(L"Routers", L"1.0.0.0");
    // Only newer or missing parts are offered, so 40C and plug-ins never appear; a language is
    // preselected only when it is the one in use, which swaps the flags of 407 and 413 between the
    // rows.
    struct Row {
        uint16_t inUse;
        std::vector<std::pair<std::wstring, bool>> offers;  // section, preselected
    } rows[] = {
        {kGerman, {{L"407", true}, {L"413", false}, {L"Detection", true}, {L"Routers", true}}},
        {kDutch, {{L"407", false}, {L"413", true}, {L"Detection", true}, {L"Routers", true}}},
    };
    for (const Row& row : rows) {
        CVersionFile file;
        // Without a parsed file the offers would be meaningless, so the row stops here.
        ASSERT_TRUE(file.Read(text, Read(row.inUse)));
        std::vector<std::pair<std::wstring, bool>> offers;
        for (const CUpgradeInfo& offer : file.GetOffers())
            offers.emplace_back(offer.section, offer.preselected);
        EXPECT_EQ(offers, row.offers) << std::hex << row.inUse;
    }
}

// An empty folder leaves only the program and its own language, and the last argument comes back
// unchanged as pluginSetId.
TEST(InstalledPackages, WithoutAProgramFolderOnlyTheProgramIsKnown)
{
    const CInstalledVersions installed = CInstalledPackages::Read(L"", {kProgram, 0x0409}, 0x0409, L"ACME");
    EXPECT_EQ(installed.program, kProgram);
    EXPECT_EQ(installed.languagePacks.size(), 1u);
    EXPECT_EQ(installed.pluginSetId, L"ACME");
}

}  // namespace
