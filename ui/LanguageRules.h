#pragma once
// The rules of the language libraries that need no system: who translated a
// library, whether the program can use it, how its version reads, and how
// the language menu is checked and grayed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The four parts of a file version, major first.
using LanguageVersion = std::array<std::uint16_t, 4>;

// The oldest library version whose resources this program understands: 1.13.
inline constexpr LanguageVersion kOldestLanguageVersion{1, 13, 0, 0};

struct TranslatorCredit {
    std::wstring translator;
    std::wstring contact;
};

// "Translator: Jane Doe <jane@example.org>": the translator is what follows
// the first ':' up to the first '<' after it, the contact that '<' and the
// rest; without a '<' all after ':' is the translator, without a ':' both
// stay empty. Both lose ':', '<', '>' and blanks at their ends.
TranslatorCredit SplitTranslatorComment(std::wstring_view comments);

// At least 1.13 (major and minor) and not newer than the program.
bool IsUsableLanguageVersion(const LanguageVersion& library, const LanguageVersion& program);

// "1.13.0.1" with the minor part in two digits ("1.05.2.0").
std::wstring FormatLanguageVersion(const LanguageVersion& version);

// True when the file name (a path is allowed) begins with "QxRes", in any
// letter case: such files are language libraries.
bool IsLanguageLibraryName(std::wstring_view path);

// How the language menu shows each language.
struct LanguageMenuItem {
    bool grayed = false;
    bool checked = false;
};

struct LanguageMenuLayout {
    bool menuGrayed = false;               // no language at all
    std::vector<LanguageMenuItem> items;   // one per language, in list order
};

// usable[i] tells whether language i can be chosen; current is the index of
// the language in use. Unusable languages are grayed, the current one is
// checked, and the built-in language (0) is grayed too while fewer than two
// languages can be chosen.
LanguageMenuLayout LayOutLanguageMenu(const std::vector<bool>& usable, std::size_t current);
