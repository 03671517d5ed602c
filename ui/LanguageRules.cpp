/*
 * Rules for language libraries that use no system calls: splitting the translator credit, checking
 * a library's version against the program's, formatting a version, recognising library file names
 * by prefix, and working out which language-menu entries are grayed or checked.
 */
#include "ui/LanguageRules.h"

#include <algorithm>
#include <cstdio>

#include "util/NoCase.h"
#include "util/Trim.h"

namespace {

// The characters trimmed from both ends of the translator and contact parts.
constexpr std::wstring_view kCreditTrim = L": <>\t";

std::wstring TrimCredit(std::wstring_view text)
{
    return std::wstring(text::Trim(text, kCreditTrim));
}

}  // namespace

TranslatorCredit SplitTranslatorComment(std::wstring_view comments)
{
    TranslatorCredit credit;
    const std::size_t colon = comments.find(L':');
    if (colon == std::wstring_view::npos)
        return credit;
    const std::wstring_view rest = comments.substr(colon + 1);
    const std::size_t angle = rest.find(L'<');
    if (angle == std::wstring_view::npos) {
        credit.translator = TrimCredit(rest);
        return credit;
    }
    credit.translator = TrimCredit(rest.substr(0, angle));
    // The contact part starts at '<', so trimming removes the angle brackets around the address.
    credit.contact = TrimCredit(rest.substr(angle));
    return credit;
}

bool IsUsableLanguageVersion(const LanguageVersion& library, const LanguageVersion& program)
{
    const auto majorMinor = [](const LanguageVersion& v) { return (std::uint32_t{v[0]} << 16) | v[1]; };
    return majorMinor(library) >= majorMinor(kOldestLanguageVersion) && library <= program;
}

std::wstring FormatLanguageVersion(const LanguageVersion& version)
{
    wchar_t text[32];
    // The largest result, "65535.65535.65535.65535", has 23 characters and fits the buffer.
    std::swprintf(text, std::size(text), L"%d.%02d.%d.%d", version[0], version[1], version[2], version[3]);
    return text;
}

bool IsLanguageLibraryName(std::wstring_view path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    constexpr std::wstring_view kPrefix = L"QxRes";
    // A name of just "QxRes" matches too. For "C:\\dir\\qxresde.dll", the name is "qxresde.dll",
    // which matches.
    return name.size() >= kPrefix.size() && EqualsNoCase(name.substr(0, kPrefix.size()), kPrefix);
}

LanguageMenuLayout LayOutLanguageMenu(const std::vector<bool>& usable, std::size_t current)
{
    LanguageMenuLayout layout;
    layout.menuGrayed = usable.empty();
    const auto usableCount = std::count(usable.begin(), usable.end(), true);
    for (std::size_t i = 0; i < usable.size(); ++i) {
        LanguageMenuItem item;
        // For {true, false} only one language is usable, so item 0 is grayed too. For {true,
        // false, true} item 0 stays enabled and only item 1 is grayed.
        item.grayed = !usable[i] || (i == 0 && usableCount < 2);
        // A current index past the end checks no item.
        item.checked = i == current;
        layout.items.push_back(item);
    }
    return layout;
}
