/*
 * Text and comparison helpers for the status list that need no window and keep no state. Stored
 * settings are split at separators by SplitNumbers and read by ParseNumber into bounded integers;
 * the Format functions write them back in the order the parsers read. CsvField and CsvLine build
 * the export lines, SortsBefore compares one column of two row keys, and the tooltip functions
 * fill in or number the texts shown over the list.
 */
#include "ui/StatusListRules.h"

#include <cwchar>
#include <cwctype>

#include "util/NoCase.h"

namespace status_list {

namespace {

// Runs of separators give no empty parts, so "1,, 2" yields "1" and "2". The loop goes one past
// the end so that the last part is flushed there.
std::vector<std::wstring_view> SplitNumbers(std::wstring_view text)
{
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == L',' || text[i] == L' ' || text[i] == L'\t') {
            if (i > start)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// An optional sign and then one to eleven decimal digits. The eleven-digit cap keeps value far
// from the long long limit. "+7" gives 7; "-" alone or "4a" gives nothing.
std::optional<long long> ParseNumber(std::wstring_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    if (i == text.size() || text.size() - i > 11)
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return std::nullopt;
        value = value * 10 + (text[i] - L'0');
    }
    return negative ? -value : value;
}

// Both strings pass through FoldCase and are then compared as plain strings, so the sign of the
// result works as it does for std::wstring::compare.
int CompareNoCase(const std::wstring& a, const std::wstring& b)
{
    return FoldCase(a).compare(FoldCase(b));
}

}  // namespace

std::wstring CsvField(std::wstring_view text)
{
    // Fields without a comma, quote, CR or LF are returned as they are; a"b becomes "a""b".
    if (text.find_first_of(L",\"\r\n") == std::wstring_view::npos)
        return std::wstring(text);
    std::wstring field = L"\"";
    for (const wchar_t c : text) {
        if (c == L'"')
            field += L'"';
        field += c;
    }
    field += L'"';
    return field;
}

std::wstring CsvLine(const std::vector<std::wstring>& fields)
{
    std::wstring line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += L',';
        line += CsvField(fields[i]);
    }
    return line + L"\r\n";
}

std::vector<int> ParseColumnWidths(std::wstring_view text, std::size_t columns)
{
    std::vector<int> widths;
    for (const std::wstring_view part : SplitNumbers(text)) {
        const std::optional<long long> number = ParseNumber(part);
        // A single bad or out-of-range number rejects the whole list, and so does a count that
        // differs from columns.
        if (!number || *number < 0 || *number > 100000)
            return {};
        widths.push_back(static_cast<int>(*number));
    }
    if (widths.size() != columns)
        return {};
    return widths;
}

std::wstring FormatColumnWidths(const std::vector<int>& widths)
{
    std::wstring text;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0)
            text += L',';
        text += std::to_wstring(widths[i]);
    }
    return text;
}

std::vector<int> EqualColumnWidths(int width, std::size_t columns)
{
    if (columns == 0)
        return {};
    // Integer division drops the remainder: 301 pixels over 4 columns gives 75 each. A width of
    // zero or less gives all zeros.
    return std::vector<int>(columns, width > 0 ? width / static_cast<int>(columns) : 0);
}

std::optional<WindowPos> ParseWindowPos(std::wstring_view text, int fontHeight)
{
    std::vector<long long> numbers;
    for (const std::wstring_view part : SplitNumbers(text)) {
        const std::optional<long long> number = ParseNumber(part);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    // A position saved under another font height is ignored. For example,
    // "2,1,-1,-1,-1,-1,10,20,610,420,16" with fontHeight 16 gives left 10, top 20, right 610 and
    // bottom 420. The first two numbers must not be negative because they go into unsigned fields.
    if (numbers.size() != 11 || numbers[10] != fontHeight || numbers[0] < 0 || numbers[1] < 0)
        return std::nullopt;
    WindowPos pos;
    pos.flags = static_cast<unsigned>(numbers[0]);
    pos.showCommand = static_cast<unsigned>(numbers[1]);
    int* fields[] = {&pos.minX, &pos.minY, &pos.maxX, &pos.maxY, &pos.left,
                     &pos.top,  &pos.right, &pos.bottom, &pos.fontHeight};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = static_cast<int>(numbers[i + 2]);
    return pos;
}

std::wstring FormatWindowPos(const WindowPos& pos)
{
    const long long numbers[] = {pos.flags, pos.showCommand, pos.minX,  pos.minY,   pos.maxX,      pos.maxY,
                                 pos.left,  pos.top,         pos.right, pos.bottom, pos.fontHeight};
    std::wstring text;
    for (const long long number : numbers) {
        if (!text.empty())
            text += L',';
        text += std::to_wstring(number);
    }
    return text;
}

bool SortsBefore(View view, int column, const RowKey& a, const RowKey& b)
{
    if (column == 0)
        return CompareNoCase(a.name, b.name) < 0;
    // In the status view, column 1 sorts by type and any higher column by status. In the
    // statistics view, column 1 sorts by since and the others by availability, both descending, so
    // a row with since 0 comes last.
    if (view == View::Status)
        return column == 1 ? CompareNoCase(a.type, b.type) < 0 : CompareNoCase(a.status, b.status) < 0;
    return column == 1 ? a.since > b.since : a.availability > b.availability;
}

std::wstring AddressTooltip(const std::vector<std::wstring>& addresses)
{
    std::wstring text;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        wchar_t line[64];
        std::swprintf(line, std::size(line), L"IP%d: %15ls", static_cast<int>(i + 1), addresses[i].c_str());
        text += line;
    }
    return text;
}

std::wstring ToLower(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
        if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<wchar_t>(c + 32);
    return lower;
}

std::wstring ComposeInfoTip(std::wstring_view format, const InfoTip& tip)
{
    // The format's conversions in their order: %s name, service, type,
    // status, %.1f availability, %s since, last address, new address.
    const std::wstring lowerStatus = ToLower(tip.status);
    const std::wstring* texts[] = {&tip.name, &tip.service, &tip.type, &lowerStatus,
                                   &tip.since, &tip.lastAddress, &tip.newAddress};
    std::size_t nextText = 0;
    std::wstring out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        std::size_t end = i + 1;
        // Skips flags, width and precision up to the conversion letter, so "%.1f" ends at f. A
        // trailing lone "%" is copied as it is.
        while (end < format.size() && !std::iswalpha(format[end]) && format[end] != L'%')
            ++end;
        if (end == format.size()) {
            out += format.substr(i);
            break;
        }
        const wchar_t kind = format[end];
        if (kind == L'%') {
            out += L'%';
        } else if (kind == L'f') {
            wchar_t number[32];
            std::swprintf(number, std::size(number), L"%.1f", static_cast<double>(tip.availability));
            out += number;
        } else if (kind == L's' && nextText < std::size(texts)) {
            out += *texts[nextText++];
        }
        i = end;
    }
    return out;
}

}  // namespace status_list
