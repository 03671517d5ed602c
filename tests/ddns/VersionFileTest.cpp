/*
 * Checks how CVersionFile reads a version file's sections against a set of installed versions, and
 * how IsPlainCabinetMemberName judges member names. Installed() gives a fixed baseline and
 * Section() builds a complete section with a secure URL and a description. An offer needs a
 * version above the installed one, a secure URL and a description. Offers come out in a fixed
 * order by kind, not in file order, and a section is offered at most once. Each offer starts
 * selected exactly when it is preselected.
 */
#include "ddns/VersionFile.h"

#include <gtest/gtest.h>

#include "ddns/CabinetMember.h"
#include "ddns/PluginVersion.h"

namespace {

using Kind = CUpgradeInfo::Kind;

CInstalledVersions Installed()
{
    CInstalledVersions installed;
    installed.programLanguage = 0x0409;
    installed.program = MakePluginVersion(2, 1, 0, 5);
    installed.languageInUse = 0x0407;
    installed.languagePacks = {{0x0407, MakePluginVersion(2, 1, 0, 0)}, {0x040C, MakePluginVersion(2, 2, 0, 0)}};
    installed.pluginSet = MakePluginVersion(1, 0, 0, 0);
    installed.detection = MakePluginVersion(1, 0, 0, 0);
    installed.routers = MakePluginVersion(1, 0, 0, 0);
    return installed;
}

std::wstring Section(const std::wstring& name, const std::wstring& version, const std::wstring& url = {})
{
    return L"[" + name + L"]\nVersion = " + version + L"\nURL = " +
           (url.empty() ? L"https://upd.example/" + name + L".cab" : url) + L"\nDescription = \"" + name +
           L" package\"\n";
}

TEST(VersionFile, OffersNewerPackagesInOrderAndPreselectsTheRightOnes)
{
    const std::wstring text =
        L"; packages of the current release\n"
        L"[Routers]\nVersion=1.0.0.1\nURL=https://upd.example/routers.cab\nDescription=Router list\n" +
        Section(L"Detection", L"1.0.0.0") +  // same as installed
        Section(L"plug-ins", L"1.2.0.0") +
        L"[Localization]\n1 = 407\n2 = 40C\n3 = 411\n5 = 410\n" +
        Section(L"407", L"2.1.0.1") +
        Section(L"40C", L"2.1.9.9") +  // older than installed
        Section(L"411", L"2.1.0.1") +  // not installed: offered, not preselected
        Section(L"410", L"9.0.0.0") +  // after the gap in the keys: never read
        L"[0409]\nVersion = 2.1.0.6\nURL = https://upd.example/qx.cab\nDescription = Quorvex\n"
        L"Comments = \"Fixes, more fixes\"\n";

    CVersionFile file;
    ASSERT_TRUE(file.Read(text, Installed()));
    const auto& offers = file.GetOffers();
    // The order is the program, then language sections in Localization order, then plug-ins, then
    // routers. That is not the order of the file, which puts Routers first and the program last.
    struct Expected {
        Kind kind;
        const wchar_t* section;
        bool preselected;
    } expected[] = {
        {Kind::Program, L"0409", true},      {Kind::Language, L"407", true}, {Kind::Language, L"411", false},
        {Kind::Plugins, L"plug-ins", true},  {Kind::Routers, L"Routers", true},
    };
    ASSERT_EQ(offers.size(), std::size(expected));
    for (size_t i = 0; i < offers.size(); ++i) {
        EXPECT_EQ(offers[i].kind, expected[i].kind) << i;
        EXPECT_EQ(offers[i].section, expected[i].section) << i;
        EXPECT_EQ(offers[i].preselected, expected[i].preselected) << i;
        EXPECT_EQ(offers[i].selected, expected[i].preselected) << i;
    }
    EXPECT_EQ(offers[0].url, L"https://upd.example/qx.cab");
    EXPECT_EQ(offers[0].description, L"Quorvex");
    // The reader drops the quotes but keeps the comma inside them.
    EXPECT_EQ(offers[0].comments, L"Fixes, more fixes");
    EXPECT_EQ(offers[0].versionText, L"2.1.0.6");
    EXPECT_EQ(offers[0].version, MakePluginVersion(2, 1, 0, 6));
}

// Each row changes one thing in a program section over installed 2.1.0.5. Only a complete,
// strictly newer, four-part version with an https URL that has a host is offered. The scheme is
// compared without case.
TEST(VersionFile, OffersAProgramSectionOnlyWhenCompleteNewerAndSecure)
{
    struct Row {
        const char* name;
        std::wstring body;
        bool offered;
    } rows[] = {
        {"newer", L"Version=2.1.0.6\nURL=https://u.example/a.cab\nDescription=d\n", true},
        {"newer major", L"Version=3.0.0.0\nURL=https://u.example/a.cab\nDescription=d\n", true},
        {"equal", L"Version=2.1.0.5\nURL=https://u.example/a.cab\nDescription=d\n", false},
        {"older", L"Version=2.0.9.9\nURL=https://u.example/a.cab\nDescription=d\n", false},
        {"no URL", L"Version=2.1.0.6\nDescription=d\n", false},
        {"empty URL", L"Version=2.1.0.6\nURL=\nDescription=d\n", false},
        {"no description", L"Version=2.1.0.6\nURL=https://u.example/a.cab\n", false},
        {"no version", L"URL=https://u.example/a.cab\nDescription=d\n", false},
        {"three numbers", L"Version=2.1.7\nURL=https://u.example/a.cab\nDescription=d\n", false},
        {"plain http", L"Version=2.1.0.6\nURL=http://u.example/a.cab\nDescription=d\n", false},
        {"file address", L"Version=2.1.0.6\nURL=file://C:/x.cab\nDescription=d\n", false},
        {"https without host", L"Version=2.1.0.6\nURL=https:///x.cab\nDescription=d\n", false},
        {"upper-case scheme", L"Version=2.1.0.6\nURL=HTTPS://u.example/a.cab\nDescription=d\n", true},
    };
    for (const Row& row : rows) {
        CVersionFile file;
        ASSERT_TRUE(file.Read(L"[0409]\n" + row.body, Installed())) << row.name;
        EXPECT_EQ(file.GetOffers().size(), row.offered ? 1u : 0u) << row.name;
    }
}

// Section [acme-7] matches the plug-in set id ACME-7 without regard to case. Program language
// 0x0407 picks [0407], so [0409] and [plug-ins] give no offer, leaving two offers.
TEST(VersionFile, NamesThePluginSetByTheInstallationsIdAndTheProgramByItsLanguage)
{
    CInstalledVersions installed = Installed();
    installed.pluginSetId = L"ACME-7";
    installed.programLanguage = 0x0407;
    const std::wstring text = Section(L"plug-ins", L"5.0.0.0") + Section(L"acme-7", L"5.0.0.0") +
                              Section(L"0409", L"5.0.0.0") + Section(L"0407", L"5.0.0.0");
    CVersionFile file;
    ASSERT_TRUE(file.Read(text, installed));
    ASSERT_EQ(file.GetOffers().size(), 2u);
    EXPECT_EQ(file.GetOffers()[0].section, L"0407");
    EXPECT_EQ(file.GetOffers()[1].kind, Kind::Plugins);  // "acme-7": names compare without case
}

// 411 is listed twice but offered once. 0409 is listed but offered only once, as the program. zz
// is no language, so it is offered without preselection.
TEST(VersionFile, OffersEachSectionOnceWhateverTheLocalizationListRepeats)
{
    const std::wstring text = L"[Localization]\n1=411\n2=411\n3=0409\n4=zz\n" + Section(L"411", L"9.0.0.0") +
                              Section(L"0409", L"9.0.0.0") + Section(L"zz", L"9.0.0.0");
    CVersionFile file;
    ASSERT_TRUE(file.Read(text, Installed()));
    ASSERT_EQ(file.GetOffers().size(), 3u);
    EXPECT_EQ(file.GetOffers()[0].kind, Kind::Program);
    EXPECT_EQ(file.GetOffers()[1].section, L"411");
    EXPECT_EQ(file.GetOffers()[2].section, L"zz");  // no language: compared with 0, not preselected
    EXPECT_FALSE(file.GetOffers()[2].preselected);
}

TEST(VersionFile, RefusesTextThatIsNoInfAndOffersNothingFromAnEmptyFile)
{
    CVersionFile file;
    // A key before any section header makes the text invalid: Read fails, sets a nonzero last
    // error and offers nothing.
    EXPECT_FALSE(file.Read(L"Version=2.1.0.6\n[0409]\n", Installed()));
    EXPECT_NE(file.GetLastError(), 0u);
    EXPECT_TRUE(file.GetOffers().empty());
    // Empty text is a valid file without offers.
    EXPECT_TRUE(file.Read(L"", Installed()));
    EXPECT_TRUE(file.GetOffers().empty());
}

TEST(CabinetMember, AcceptsOnlyPlainFileNames)
{
    struct Row {
        const wchar_t* name;
        bool plain;
    } rows[] = {
        {L"upgrade.exe", true},  {L"Quorvex.dll", true},   {L"read me.txt", true},
        {L"", false},            {L"..", false},           {L".", false},
        {L"..\\x.exe", false},   {L"a\\b.exe", false},     {L"a/b.exe", false},
        {L"C:x.exe", false},     {L"x.exe:alt", false},    {L"\\\\srv\\s\\x", false},
        {L"x..exe", false},      {L"x.exe.", false},       {L"x.exe ", false},
        {L"a\tb", false},        {L"a*b", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsPlainCabinetMemberName(row.name), row.plain) << '"' << testing::PrintToString(std::wstring(row.name)) << '"';
    // 255 characters is the longest accepted name; 256 is refused.
    EXPECT_FALSE(IsPlainCabinetMemberName(std::wstring(256, L'a')));
    EXPECT_TRUE(IsPlainCabinetMemberName(std::wstring(255, L'a')));
}

}  // namespace
