// Rules of the language libraries: the translator credit, which versions
// the program can use, the version text, library names and the menu.

#include <gtest/gtest.h>

#include "ui/LanguageRules.h"

namespace {

// The split is at the first colon: the name is the trimmed text before the first '<' and the
// contact follows it with blanks and angle brackets trimmed from its ends, so ">, 2026" keeps its
// inner '>'; text without a colon gives both empty.
TEST(LanguageRulesTest, CommentsSplitIntoTranslatorAndContact)
{
    struct Case {
        const wchar_t* comments;
        const wchar_t* translator;
        const wchar_t* contact;
    };
    const Case cases[] = {
        {L"Translator: Jonas Feldmann <jonas@brenmoor.example>", L"Jonas Feldmann", L"jonas@brenmoor.example"},
        {L"Translated by: Ana <ana@x.example>, 2026", L"Ana", L"ana@x.example>, 2026"},
        {L"Translator: Jonas Feldmann", L"Jonas Feldmann", L""},
        {L"Translator:   <<www.example>>  ", L"", L"www.example"},
        {L"Translator: A: B <c:d>", L"A: B", L"c:d"},
        {L"No colon <here>", L"", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        const TranslatorCredit credit = SplitTranslatorComment(c.comments);
        EXPECT_EQ(credit.translator, c.translator) << c.comments;
        EXPECT_EQ(credit.contact, c.contact) << c.comments;
    }
}

TEST(LanguageRulesTest, UsableFromVersion113UpToTheProgramsOwn)
{
    const LanguageVersion program{1, 20, 3, 4};
    struct Case {
        LanguageVersion library;
        bool usable;
    };
    const Case cases[] = {
        {{1, 12, 99, 99}, false},  // too old
        {{1, 13, 0, 0}, true},
        {{1, 20, 3, 4}, true},     // the program's own
        {{1, 20, 3, 5}, false},    // newer, by the last part only
        {{1, 21, 0, 0}, false},
        {{2, 0, 0, 0}, false},
        {{0, 99, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableLanguageVersion(c.library, program), c.usable)
            << FormatLanguageVersion(c.library);
}

// The minor part is padded to two digits but never cut, so 100 prints in full.
TEST(LanguageRulesTest, VersionTextHasATwoDigitMinorPart)
{
    EXPECT_EQ(FormatLanguageVersion({1, 5, 2, 0}), L"1.05.2.0");
    EXPECT_EQ(FormatLanguageVersion({1, 13, 0, 1}), L"1.13.0.1");
    EXPECT_EQ(FormatLanguageVersion({65535, 100, 7, 65535}), L"65535.100.7.65535");
}

// Only the file name part is tested, the prefix ignores case and no extension is needed.
TEST(LanguageRulesTest, LibraryNamesBeginWithQxResInAnyCase)
{
    EXPECT_TRUE(IsLanguageLibraryName(L"C:\\Program Files\\Quorvex\\QxResDeu.dll"));
    EXPECT_TRUE(IsLanguageLibraryName(L"qxresfra.DLL"));
    EXPECT_TRUE(IsLanguageLibraryName(L"QXRES"));
    EXPECT_FALSE(IsLanguageLibraryName(L"C:\\QxRes\\Quorvex.exe"));   // the folder does not count
    EXPECT_FALSE(IsLanguageLibraryName(L"QxRe.dll"));
    EXPECT_FALSE(IsLanguageLibraryName(L""));
}

TEST(LanguageRulesTest, MenuGraysUnusableLanguagesAndChecksTheCurrentOne)
{
    struct Case {
        const char* name;
        std::vector<bool> usable;
        std::size_t current;
        std::vector<std::pair<bool, bool>> grayedChecked;
    };
    // Going by the cases, every item is grayed when fewer than two are usable, otherwise only the
    // unusable ones; the item at current is checked, and an index beyond the list checks none.
    const Case cases[] = {
        {"only the built-in language", {true}, 0, {{true, true}}},
        {"one usable library", {true, true}, 1, {{false, false}, {false, true}}},
        {"libraries too old and too new", {true, false, false}, 0, {{true, true}, {true, false}, {true, false}}},
        {"mixed", {true, false, true}, 0, {{false, true}, {true, false}, {false, false}}},
        {"current language left the list", {true, true}, std::size_t(-1), {{false, false}, {false, false}}},
    };
    for (const Case& c : cases) {
        const LanguageMenuLayout layout = LayOutLanguageMenu(c.usable, c.current);
        EXPECT_FALSE(layout.menuGrayed) << c.name;
        ASSERT_EQ(layout.items.size(), c.grayedChecked.size()) << c.name;
        for (std::size_t i = 0; i < layout.items.size(); ++i) {
            EXPECT_EQ(layout.items[i].grayed, c.grayedChecked[i].first) << c.name << " item " << i;
            EXPECT_EQ(layout.items[i].checked, c.grayedChecked[i].second) << c.name << " item " << i;
        }
    }
    // Only an empty list grays the whole menu.
    EXPECT_TRUE(LayOutLanguageMenu({}, 0).menuGrayed);
}

}  // namespace
