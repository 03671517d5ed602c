/*
 * Replaces the tags of template text. It finds the prefix without regard to letter case and copies
 * the text between tags unchanged. Each tag's letter is lowered and passed to the caller's
 * function. Scanning then resumes after the next end marker, so anything between the letter and
 * the marker is dropped.
 */
#include "targets/TagExpander.h"

#include <algorithm>
#include <string_view>

namespace tags {

namespace {

constexpr std::wstring_view kPrefix = L"<quorvex:";
constexpr std::wstring_view kEnd = L"/>";

wchar_t AsciiLower(wchar_t c)
{
    // Only ASCII capitals are lowered; every other character passes unchanged.
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The position of the next prefix at or after from, letter case ignored.
size_t FindPrefix(std::wstring_view text, size_t from)
{
    if (text.size() < kPrefix.size())
        return std::wstring_view::npos;
    for (size_t i = from; i + kPrefix.size() <= text.size(); ++i) {
        // The prefix is lower case, so comparing it with each lowered text character ignores
        // letter case.
        if (std::equal(kPrefix.begin(), kPrefix.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                       [](wchar_t p, wchar_t c) { return p == AsciiLower(c); }))
            return i;
    }
    return std::wstring_view::npos;
}

}  // namespace

void Expand(std::wstring& text, const ValueOf& valueOf)
{
    const std::wstring_view in = text;
    std::wstring out;
    size_t scan = 0;
    bool broken = false;
    while (scan < in.size()) {
        const size_t prefix = FindPrefix(in, scan);
        if (prefix == std::wstring_view::npos)
            break;
        out.append(in.substr(scan, prefix - scan));
        const size_t letterAt = prefix + kPrefix.size();
        // A prefix at the very end has no letter, so the rest of the text is dropped.
        if (letterAt >= in.size()) {
            broken = true;
            break;
        }
        out += valueOf(AsciiLower(in[letterAt]));
        const size_t end = in.find(kEnd, letterAt + 1);
        if (end == std::wstring_view::npos) {
            broken = true;
            break;
        }
        scan = end + kEnd.size();
    }
    // After a broken tag the remainder is never copied.
    if (!broken && scan < in.size())
        out.append(in.substr(scan));
    text = std::move(out);
}

}  // namespace tags
