/*
 * Converts configuration files between bytes, text and sections. Decode and Parse turn file bytes
 * into CIniSection objects, and Format and Encode turn them back, with values passing through
 * QuoteValue and UnquoteValue. The binary and integer codecs turn values into text that CIniFile
 * stores as ordinary entries.
 */
#include "config/IniText.h"

#include <climits>

#include "util/NoCase.h"
#include "util/Utf.h"
#include "util/Trim.h"

namespace {

constexpr std::wstring_view kBlanks = L" \t";
constexpr std::wstring_view kLeadingWhiteSpace = L" \t\v\f\r";
// Characters that reading strips from both ends of an unquoted value, and whose presence at either
// end makes writing add quotes.
constexpr std::wstring_view kValueTrim = L" \t'\"";

using text::Trim;
using text::TrimLeft;
using text::TrimRight;

// Example: a value starting with a blank or ending in an apostrophe needs quotes; "a b" and an
// empty value do not.
bool NeedsQuotes(std::wstring_view value)
{
    return !value.empty() && (kValueTrim.find(value.front()) != std::wstring_view::npos ||
                              kValueTrim.find(value.back()) != std::wstring_view::npos);
}

// Splits the text into lines at LF, CR LF or a lone CR.
template <typename Visit>
void ForEachLine(std::wstring_view text, Visit visit)
{
    // An empty text visits no line, and a final line break adds no empty last line: "a" CR LF
    // yields only "a", while "a" LF LF "b" yields "a", an empty line and "b".
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of(L"\r\n", pos);
        if (end == std::wstring_view::npos) {
            visit(text.substr(pos));
            return;
        }
        visit(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == L'\r' && pos < text.size() && text[pos] == L'\n')
            ++pos;
    }
}

void AppendLine(std::wstring& out, std::wstring_view line)
{
    out += line;
    out += L"\r\n";
}

}  // namespace

std::wstring CIniText::Decode(std::span<const uint8_t> bytes)
{
    // The mark takes two bytes, so a one-byte file falls through to UTF-8.
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const bool little = bytes[0] == 0xFF;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts after the mark and drops an odd last byte. Example, little-endian: bytes 0x34
        // 0x12 give the unit 0x1234.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned low = little ? bytes[i] : bytes[i + 1];
            const unsigned high = little ? bytes[i + 1] : bytes[i];
            units.push_back(static_cast<char16_t>(high << 8 | low));
        }
        return utf::FromUtf16(units);
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return utf::FromUtf8(text);
}

std::vector<uint8_t> CIniText::Encode(std::wstring_view text)
{
    const std::u16string units = utf::ToUtf16(text);
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    bytes.reserve(2 + units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

bool CIniText::Parse(std::wstring_view text, Sections& sections)
{
    sections.clear();
    bool first = true;
    bool valid = false;
    CIniSection* current = nullptr;
    ForEachLine(text, [&](std::wstring_view line) {
        if (first) {
            first = false;
            // Only the first line is compared, exactly and untrimmed; when it fails, every later
            // line is skipped.
            valid = line == kMagic;
            return;
        }
        if (!valid)
            return;
        line = TrimLeft(line, kLeadingWhiteSpace);
        if (line.empty() || line.front() == L';')
            return;
        // Leading '[' and trailing blanks, tabs and ']' are stripped, so "[[x] ]" names x. An
        // empty name changes nothing, so its entries go to the previous section; a repeated name,
        // in any case, continues the existing section.
        if (line.front() == L'[') {
            const std::wstring_view name = TrimRight(TrimLeft(line, L"["), L" \t]");
            if (!name.empty()) {
                current = Find(sections, name);
                if (!current)
                    current = sections.emplace_back(std::make_unique<CIniSection>(std::wstring(name))).get();
            }
            return;
        }
        const size_t equals = line.find(L'=');
        // Entries before the first named section, lines without '=' and lines starting with '='
        // are dropped.
        if (!current || equals == 0 || equals == std::wstring_view::npos)
            return;
        // The left end was trimmed already; a repeated key overwrites the earlier value through
        // Set.
        const std::wstring_view key = TrimRight(line.substr(0, equals), kLeadingWhiteSpace);
        if (!key.empty())
            current->Set(key, UnquoteValue(line.substr(equals + 1)));
    });
    if (!valid)
        sections.clear();
    return valid;
}

std::wstring CIniText::Format(const Sections& sections, std::wstring_view exportDate, std::wstring_view version)
{
    std::wstring out;
    AppendLine(out, kMagic);
    AppendLine(out, L"");
    AppendLine(out, L"; Quorvex Configuration File.");
    AppendLine(out, L"; Written by Quorvex's configuration export; Quorvex imports it again.");
    AppendLine(out, L"; Passwords are encrypted unless the export was made for recovery.");
    AppendLine(out, L"");
    AppendLine(out, L"; Export date: " + std::wstring(exportDate));
    AppendLine(out, L"; Export version: " + std::wstring(version));
    AppendLine(out, L"");
    for (const auto& section : sections) {
        AppendLine(out, L"");
        AppendLine(out, L"[" + section->GetName() + L"]");
        for (const CIniSection::Entry& entry : section->GetEntries())
            AppendLine(out, entry.key + L"=" + QuoteValue(entry.value));
    }
    return out;
}

CIniSection* CIniText::Find(const Sections& sections, std::wstring_view name)
{
    for (const auto& section : sections) {
        if (EqualsNoCase(section->GetName(), name))
            return section.get();
    }
    return nullptr;
}

std::wstring CIniText::QuoteValue(std::wstring_view value)
{
    // A line break would end the entry and let the rest of the value be read
    // as lines of its own (even as a section header): it becomes a blank.
    std::wstring text(value);
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n')
            c = L' ';
    }
    // Example: the value 'x' with its apostrophes is written inside double quotes and read back
    // with the apostrophes.
    return NeedsQuotes(text) ? L"\"" + text + L"\"" : text;
}

std::wstring CIniText::UnquoteValue(std::wstring_view raw)
{
    // Blanks outside the quotes go first, so key = "a " still yields "a " with its blank.
    const std::wstring_view text = Trim(raw, kBlanks);
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        return std::wstring(text.substr(1, text.size() - 2));
    // Without a full pair, all four characters go from both ends: 'abc" becomes abc.
    return std::wstring(Trim(text, kValueTrim));
}

std::wstring CIniText::EncodeBinary(std::span<const uint8_t> bytes)
{
    std::wstring text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // Low nibble first: 0xF0 gives "AP".
        text.push_back(static_cast<wchar_t>(L'A' + (byte & 0x0F)));
        text.push_back(static_cast<wchar_t>(L'A' + (byte >> 4)));
    }
    return text;
}

std::vector<uint8_t> CIniText::DecodeBinary(std::wstring_view text)
{
    const auto nibble = [](wchar_t c) { return c >= L'A' && c <= L'P' ? c - L'A' : -1; };
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // An odd last letter is ignored, and bytes before a bad pair are kept: "MDZZ" gives just 0x3C.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int low = nibble(text[i]);
        const int high = nibble(text[i + 1]);
        if (low < 0 || high < 0)
            break;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::wstring CIniText::FormatInteger(int32_t value)
{
    return std::to_wstring(value);
}

int32_t CIniText::ParseInteger(std::wstring_view text)
{
    text = TrimLeft(text, L" \t\n\v\f\r");
    bool negative = false;
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        value = value * 10 + (c - L'0');
        // Reading stops once the value exceeds INT_MAX + 1, so the int64 cannot overflow however
        // many digits follow. The bound lets "-2147483648" reach INT_MIN exactly; "99999999999"
        // stops early and saturates to INT_MAX.
        if (value > int64_t{INT_MAX} + 1)
            break;   // saturates below
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}
