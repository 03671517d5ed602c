#pragma once
// The status list's rules that need no window: the lines of the statistics
// export, the stored column widths and window position, the sort orders
// and the texts of the info tip and the address tooltip.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace status_list {

// ---- Statistics export ----
// A field as written to a comma-separated file: enclosed in double quotes,
// with its quotes doubled, when it holds a comma, a quote or a line break.
std::wstring CsvField(std::wstring_view text);
// The fields joined by "," and ended by CR LF.
std::wstring CsvLine(const std::vector<std::wstring>& fields);

// ---- Column widths ("ColumnWidth") ----
// The numbers of the text (split at commas and blanks); empty when their
// count is not the number of columns.
std::vector<int> ParseColumnWidths(std::wstring_view text, std::size_t columns);
std::wstring FormatColumnWidths(const std::vector<int>& widths);
// Every column the same share of the width.
std::vector<int> EqualColumnWidths(int width, std::size_t columns);

// ---- Window position ("WindowPos") ----
struct WindowPos {
    unsigned flags = 0;
    unsigned showCommand = 0;
    int minX = 0, minY = 0;
    int maxX = 0, maxY = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    int fontHeight = 0;
};
// The stored position when the text holds exactly eleven numbers and the
// last one is the dialog font's height now; nothing otherwise.
std::optional<WindowPos> ParseWindowPos(std::wstring_view text, int fontHeight);
std::wstring FormatWindowPos(const WindowPos& pos);

// ---- Sorting ----
enum class View { Status = 0, Statistics = 1 };
// What a row is sorted by.
struct RowKey {
    std::wstring name;
    std::wstring type;
    std::wstring status;
    std::int64_t since = 0;   // statistics start in seconds; 0 when never updated
    float availability = 0;
};
// Whether a comes before b when the view is sorted by the column: names,
// types and status texts ascending without regard to case; the statistics
// start newest first; the availability highest first.
bool SortsBefore(View view, int column, const RowKey& a, const RowKey& b);

// ---- Texts ----
// One line "IP<n>: <address>" per address (numbered from 1, the address
// right-aligned in 15 places), joined by CR LF.
std::wstring AddressTooltip(const std::vector<std::wstring>& addresses);
// The info tip of a row from the format with its seven %s and the one %.1f
// (display name, service, type, status, availability, since, last address,
// new address).
struct InfoTip {
    std::wstring name;
    std::wstring service;
    std::wstring type;
    std::wstring status;   // shown in lower case
    float availability = 0;
    std::wstring since;
    std::wstring lastAddress;
    std::wstring newAddress;
};
std::wstring ComposeInfoTip(std::wstring_view format, const InfoTip& tip);
// Lower case of the letters of ASCII and Latin-1.
std::wstring ToLower(std::wstring_view text);

}  // namespace status_list
