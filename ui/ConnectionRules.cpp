/*
 * Holds the pure rules of the connection pages: splitting list texts, the check that a present
 * connection is ticked, the raising of short remote intervals, trimming of exclusions, the mapping
 * between stored bindings and combo rows, and the normalising of typed hardware addresses.
 * Bindings are compared without regard to letter case, against the three fixed patterns first and
 * then the connection names.
 */
#include "ui/ConnectionRules.h"

#include <algorithm>
#include <cwctype>

#include "ui/rc/ConnectionSheetsIds.h"

namespace connection_rules {

namespace {

bool SameText(std::wstring_view a, std::wstring_view b)
{
    // Sizes are compared first, then every character after towlower, so "VPN" and "vpn" match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// The stored patterns of the fixed choices, in row order.
constexpr std::wstring_view kPatterns[kFixedChoices] = {L"", L"*vpn", L"!vpn"};

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

}  // namespace

std::vector<std::wstring> SplitChoices(std::wstring_view text)
{
    std::vector<std::wstring> choices;
    std::size_t start = 0;
    // Empty entries inside the text are kept ("a;;b" gives "a", "", "b"); the loop ends once start
    // passes the text, so a closing ";" adds nothing and an empty text gives no entries.
    while (start < text.size()) {
        std::size_t end = text.find(L';', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        choices.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return choices;
}

unsigned CheckSelection(const std::vector<CandidateTick>& candidates)
{
    const bool any = std::any_of(candidates.begin(), candidates.end(),
                                 [](const CandidateTick& c) { return c.ticked && c.present; });
    // Ticks on connections that are not present do not count.
    return any ? 0 : IDS_TICK_CONNECTION;
}

IntervalCheck CheckInterval(bool checking, std::uint32_t number, DurationUnit unit, bool allGatewaysLocal)
{
    IntervalCheck result;
    result.seconds = JoinDuration(number, unit);
    // Example: 5 minutes makes 300 seconds; with checking on and some gateway not local, it is
    // kept as 600 with the warning. With checking off the 300 stays.
    if (checking && result.seconds < kMinRemoteInterval && !allGatewaysLocal) {
        result.seconds = kMinRemoteInterval;
        result.messageId = IDS_INTERVAL_TOO_SHORT;
    }
    return result;
}

std::wstring TrimExclusions(std::wstring_view text)
{
    constexpr std::wstring_view kCut = L" \t.";
    const std::size_t first = text.find_first_not_of(kCut);
    // A text of only blanks and dots keeps nothing: " .. " gives "", while " .x. " gives "x".
    if (first == std::wstring_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kCut);
    return std::wstring(text.substr(first, last - first + 1));
}

std::optional<int> ChoiceOfBinding(std::wstring_view binding, const std::vector<std::wstring>& names)
{
    // The fixed patterns are tried before the names, so a name equal to one of them in any letter
    // case gets the fixed row.
    for (int i = 0; i < kFixedChoices; ++i) {
        if (SameText(binding, kPatterns[i]))
            return i;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameText(binding, names[i]))
            return kFixedChoices + static_cast<int>(i);
    }
    return std::nullopt;
}

std::wstring BindingOfChoice(int choice, const std::vector<std::wstring>& names)
{
    if (choice >= 0 && choice < kFixedChoices)
        return std::wstring(kPatterns[choice]);
    // For a negative choice the index wraps to a huge value, but the choice >= kFixedChoices test
    // returns empty first.
    const std::size_t index = static_cast<std::size_t>(choice - kFixedChoices);
    return choice >= kFixedChoices && index < names.size() ? names[index] : std::wstring();
}

std::optional<std::wstring> NormalizeMacAddress(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return std::nullopt;
    // Blanks and tabs around the address are cut before its length is checked.
    text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);

    std::wstring digits;
    if (text.size() == 12) {
        digits = text;
    } else if (text.size() == 17 && (text[2] == L'-' || text[2] == L':')) {
        const wchar_t separator = text[2];
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i % 3 == 2) {
                if (text[i] != separator)
                    return std::nullopt;
            } else {
                digits.push_back(text[i]);
            }
        }
    } else {
        return std::nullopt;
    }
    // Example: "00-1a-2B-3c-4D-5e" leaves "001a2B3c4D5e", which passes the digit check and becomes
    // "001A2B3C4D5E".
    for (wchar_t& c : digits) {
        if (!IsHexDigit(c))
            return std::nullopt;
        c = static_cast<wchar_t>(std::towupper(c));
    }
    return digits;
}

}  // namespace connection_rules
