// The languages of the interface: language libraries found in the program
// folder, the switch of every text to the chosen one and back, the language
// menu, and libraries coming while the program runs.

#include <windows.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "core/Messages.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/UiDriver.h"
#include "ui/FolderWatch.h"
#include "ui/Localization.h"
#include "ui/UiResources.h"
#include "util/Folders.h"
#include "util/Resources.h"

namespace {

using namespace ui_driver;

// Tests that language libraries placed in the program folder are listed, checked against the
// program version, switched in and out as the source of every resource string, shown in the
// language menu, and picked up again when the folder changes. Each test gets a fresh folder from
// the fixture, copies in the libraries it needs from the build's "languages" folder, and then
// drives one CLocalization object. Resource strings are read through LoadResourceString, so a
// switch is seen in the texts themselves. The last test pumps messages on the test thread, because
// folder changes arrive as kMsgFolderChanged posted to a message window.
constexpr FileVersion kProgramVersion{QX_PROGRAM_VERSION_PARTS};
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
constexpr LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);    // QxResOld.dll, version 1.12
constexpr LANGID kItalian = MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN); // QxResNew.dll, newer than the program

// The libraries the build put in "languages" beside the test program.
std::wstring BuiltLibrary(const wchar_t* name)
{
    std::wstring path;
    GetModulePath(nullptr, path);
    // Keeps the test program's folder up to its last backslash and appends the subfolder, so a
    // program in a folder X gives X\languages\QxResDeu.dll; with no backslash, npos + 1 wraps to 0
    // and only the relative part is left.
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"languages\\" + name;
}

// A program folder of its own for each test, with the libraries it copies in.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps parallel test processes apart, and the trailing backslash lets file
        // names be appended directly.
        m_folder = std::wstring(temp) + L"qx-languages-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Removes leftovers of an earlier run first, since CreateDirectoryW below fails on a
        // folder that already exists; the backslash is cut off for DeleteFiles.
        DeleteFiles({m_folder.substr(0, m_folder.size() - 1)});
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
    }
    void TearDown() override
    {
        // Puts the resource module back before the folder and its libraries are deleted, so a test
        // that stops early does not leave a library selected.
        SetResourceModule(nullptr);
        DeleteFiles({m_folder.substr(0, m_folder.size() - 1)});
    }

    void AddLibrary(const wchar_t* name) const
    {
        // FALSE lets an existing copy be overwritten; on failure the Windows error code is printed
        // with the assertion.
        ASSERT_TRUE(CopyFileW(BuiltLibrary(name).c_str(), (m_folder + name).c_str(), FALSE)) << GetLastError();
    }

    // Returns a pointer into the current list, or nullptr when no entry has that language; it is
    // only valid until the list is rebuilt.
    static const CLanguageResource* Find(const CLocalization& localization, LANGID id)
    {
        for (const CLanguageResource& language : localization.GetLanguages())
            if (language.languageId == id)
                return &language;
        return nullptr;
    }

    std::wstring m_folder;
};

TEST_F(LocalizationTest, GermanLibrarySwitchesEveryTextAndBack)
{
    AddLibrary(L"QxResDeu.dll");
    {
        CLocalization localization(m_folder, kProgramVersion);
        // Index 0 is always the built-in language, so one library gives two entries and German is
        // at index 1.
        ASSERT_EQ(localization.GetLanguages().size(), 2u);
        const CLanguageResource& german = localization.GetLanguages()[1];
        EXPECT_EQ(german.languageId, kGerman);
        EXPECT_EQ(german.name, L"Deutsch");
        EXPECT_EQ(german.path, m_folder + L"QxResDeu.dll");
        EXPECT_EQ(german.translator, L"Jonas Feldmann");
        EXPECT_EQ(german.contact, L"jonas.feldmann@brenmoor.example");
        EXPECT_EQ(german.version, kProgramVersion);
        EXPECT_TRUE(localization.IsUsable(german));

        EXPECT_TRUE(localization.SelectLanguage(kGerman));
        EXPECT_EQ(localization.GetCurrentLanguageId(), kGerman);
        EXPECT_EQ(localization.GetCurrent().path, german.path);
        // While German is selected, strings come from the library instead of the program's own
        // module.
        EXPECT_NE(GetResourceModule(), GetModuleHandleW(nullptr));
        EXPECT_EQ(LoadResourceString(IDS_STATUS_DISABLED), L"Deaktiviert");
        EXPECT_EQ(LoadResourceString(IDS_STATUS_TOO_FREQUENT), L"Zu häufige Aktualisierungen");
        EXPECT_FALSE(localization.IsRightToLeft());
        // The library names no help file of its own that exists here.
        EXPECT_EQ(localization.GetHelpFile(), m_folder + L"Quorvex.chm");

        EXPECT_TRUE(localization.SelectLanguage(kEnglish));
        EXPECT_EQ(localization.GetCurrentLanguageId(), kEnglish);
        EXPECT_EQ(GetResourceModule(), GetModuleHandleW(nullptr));
        EXPECT_EQ(LoadResourceString(IDS_STATUS_DISABLED), L"Disabled");

        // Leaves German selected on purpose, so the checks after the block show that destroying
        // the object restores the built-in texts.
        localization.SelectLanguage(kGerman);
    }
    // The library in use is given back with the object.
    EXPECT_EQ(GetResourceModule(), GetModuleHandleW(nullptr));
    EXPECT_EQ(LoadResourceString(IDS_STATUS_DISABLED), L"Disabled");
}

TEST_F(LocalizationTest, LibrariesTooOldOrTooNewAreListedButNeverSelected)
{
    AddLibrary(L"QxResOld.dll");
    AddLibrary(L"QxResNew.dll");
    CLocalization localization(m_folder, kProgramVersion);
    // The built-in entry plus both libraries: libraries that cannot be used still appear in the
    // list.
    ASSERT_EQ(localization.GetLanguages().size(), 3u);
    const CLanguageResource* old = Find(localization, kFrench);
    const CLanguageResource* newer = Find(localization, kItalian);
    ASSERT_TRUE(old && newer);
    EXPECT_EQ(CLocalization::GetVersionText(*old), L"1.12.0.0");
    // The older library and the newer one are both rejected, while the one matching the program
    // version was usable in the first test.
    EXPECT_FALSE(localization.IsUsable(*old));
    EXPECT_FALSE(localization.IsUsable(*newer));
    FileVersion version{};
    // FindVersion reports the version of any listed library, usable or not, and returns false for
    // a language with no library in the folder.
    EXPECT_TRUE(localization.FindVersion(kItalian, version));
    EXPECT_EQ(version, newer->version);
    EXPECT_FALSE(localization.FindVersion(kGerman, version));

    for (const LANGID id : {kFrench, kItalian}) {
        // Asking for an unusable language falls back to the built-in English with an empty path,
        // not to the previous choice.
        localization.SelectLanguage(id);
        EXPECT_EQ(localization.GetCurrentLanguageId(), kEnglish) << id;
        EXPECT_TRUE(localization.GetCurrent().path.empty());
        EXPECT_EQ(GetResourceModule(), GetModuleHandleW(nullptr));
        EXPECT_EQ(LoadResourceString(IDS_STATUS_DISABLED), L"Disabled");
    }
}

TEST_F(LocalizationTest, ZeroChoosesTheUsersInterfaceLanguage)
{
    AddLibrary(L"QxResDeu.dll");
    CLocalization localization(m_folder, kProgramVersion);
    localization.SelectLanguage(0);
    // With a library for the user's language that one, else the built-in one.
    const LANGID expected = GetUserDefaultUILanguage() == kGerman ? kGerman : kEnglish;
    EXPECT_EQ(localization.GetCurrentLanguageId(), expected) << std::hex << GetUserDefaultUILanguage();
    EXPECT_EQ(LoadResourceString(IDS_STATUS_DISABLED), expected == kGerman ? L"Deaktiviert" : L"Disabled");
}

// A tray-like menu with the language item in a submenu.
UniqueMenu MenuWithLanguageItem()
{
    UniqueMenu menu(CreatePopupMenu());
    // The submenu needs no owner of its own: once appended as a popup it is destroyed with the top
    // menu.
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, ID_HELP_CONTENTS, L"&Contents...");
    // A plain item whose id is ID_LANGUAGE_FIRST marks where FillLanguageMenu puts the language
    // popup.
    AppendMenuW(help, MF_STRING, ID_LANGUAGE_FIRST, L"L&anguage");
    AppendMenuW(menu.get(), MF_STRING, ID_UPDATE, L"&Update");
    AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    return menu;
}

std::vector<MenuEntry> LanguagePopup(HMENU menu)
{
    HMENU help = GetSubMenu(menu, 1);
    // GetMenuItemID returns -1 for an item that opens a submenu, so this checks the placeholder
    // was turned into a popup that keeps its title.
    EXPECT_EQ(GetMenuItemID(help, 1), static_cast<UINT>(-1)) << "the language item is no popup";
    wchar_t title[64] = {};
    GetMenuStringW(help, 1, title, 64, MF_BYPOSITION);
    EXPECT_STREQ(title, L"L&anguage");
    return ReadMenu(GetSubMenu(help, 1));
}

TEST_F(LocalizationTest, OnlyTheBuiltInLanguageIsShownGrayedAndChecked)
{
    CLocalization localization(m_folder, kProgramVersion);
    localization.SelectLanguage(kEnglish);
    const UniqueMenu menu = MenuWithLanguageItem();
    localization.FillLanguageMenu(menu.get());
    const std::vector<MenuEntry> entries = LanguagePopup(menu.get());
    // With an empty folder only the built-in language is listed, grayed because there is nothing
    // else to choose.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, static_cast<UINT>(ID_LANGUAGE_FIRST));
    EXPECT_EQ(entries[0].text, localization.GetLanguages()[0].name);
    EXPECT_TRUE(entries[0].grayed);
    EXPECT_TRUE(entries[0].checked);
}

TEST_F(LocalizationTest, MenuListsEveryLanguageGraysUnusableOnesAndChecksTheCurrent)
{
    AddLibrary(L"QxResDeu.dll");
    AddLibrary(L"QxResOld.dll");
    CLocalization localization(m_folder, kProgramVersion);
    localization.SelectLanguage(kGerman);
    const UniqueMenu menu = MenuWithLanguageItem();
    localization.FillLanguageMenu(menu.get());
    const std::vector<MenuEntry> entries = LanguagePopup(menu.get());
    const auto& languages = localization.GetLanguages();
    ASSERT_EQ(entries.size(), languages.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Item ids run on from ID_LANGUAGE_FIRST in list order, so an id minus ID_LANGUAGE_FIRST
        // is an index into GetLanguages.
        EXPECT_EQ(entries[i].id, ID_LANGUAGE_FIRST + i);
        EXPECT_EQ(entries[i].text, languages[i].name);
        EXPECT_EQ(entries[i].grayed, languages[i].languageId == kFrench) << i;
        EXPECT_EQ(entries[i].checked, languages[i].languageId == kGerman) << i;
    }
}

// Pumps this thread's messages until the watch has told the window.
bool WaitForFolderMessage(const bool& arrived, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    MSG msg;
    while (!arrived && std::chrono::steady_clock::now() < end) {
        // Sleeps up to 50 ms or until input arrives, so the deadline is checked at least that
        // often.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    return arrived;
}

TEST_F(LocalizationTest, LibraryCopiedIntoTheWatchedFolderRebuildsTheList)
{
    CLocalization localization(m_folder, kProgramVersion);
    localization.SelectLanguage(kEnglish);
    bool arrived = false;
    bool rebuilt = false;
    CMessageWindow window(kMsgFolderChanged, [&](WPARAM wParam, LPARAM lParam) {
        arrived = true;
        // OnFolderChanged is called before the ||, so every message is handled, and rebuilt stays
        // true once any message caused a rebuild.
        rebuilt = localization.OnFolderChanged(wParam, lParam) || rebuilt;
    });
    localization.StartFolderWatch(window.Get());

    // Another file of the folder leaves the list alone.
    const HANDLE other = CreateFileW((m_folder + L"notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    CloseHandle(other);
    ASSERT_TRUE(WaitForFolderMessage(arrived));
    // A file that is no language library is still reported, but the list is not rebuilt.
    EXPECT_FALSE(rebuilt);
    EXPECT_EQ(localization.GetLanguages().size(), 1u);

    arrived = false;
    AddLibrary(L"QxResDeu.dll");
    ASSERT_TRUE(WaitForFolderMessage(arrived));
    // A copy may be reported in several steps; wait for the last one.
    while (WaitForFolderMessage(arrived = false, std::chrono::milliseconds(500))) {
    }
    // The loop above passes arrived itself after resetting it and ends after 500 ms with no
    // further message, so all steps of the copy have been handled.
    EXPECT_TRUE(rebuilt);
    ASSERT_EQ(localization.GetLanguages().size(), 2u);
    EXPECT_EQ(localization.GetLanguages()[1].languageId, kGerman);
    EXPECT_EQ(localization.GetCurrentLanguageId(), kEnglish);   // the selection stays

    rebuilt = false;
    arrived = false;
    // English is still selected, so the German library is not in use and can be deleted.
    ASSERT_TRUE(DeleteFileW((m_folder + L"QxResDeu.dll").c_str()));
    ASSERT_TRUE(WaitForFolderMessage(arrived));
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(localization.GetLanguages().size(), 1u);
}

}  // namespace
