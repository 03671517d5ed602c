/*
 * Checks the status list's helpers without any window: CSV fields and lines, column width texts,
 * the stored window position, the sort order of each view's columns, and the address and info
 * tooltip texts. Each test calls the status_list functions directly, most of them over a table of
 * inputs and expected results.
 */
#include "ui/StatusListRules.h"

#include <gtest/gtest.h>

using namespace status_list;

TEST(CsvTest, FieldsWithSeparatorsQuotesOrLineBreaksAreQuotedWithInnerQuotesDoubled)
{
    // A field is quoted when it holds a comma, a quote, a CR or an LF, and each inner quote is
    // doubled: say "hi" becomes "say ""hi""", and a lone quote becomes four quotes.
    const struct {
        const wchar_t* text;
        const wchar_t* field;
    } cases[] = {
        {L"home.example.net", L"home.example.net"},
        {L"", L""},
        {L"a,b", L"\"a,b\""},
        {L"say \"hi\"", L"\"say \"\"hi\"\"\""},
        {L"\"", L"\"\"\"\""},
        {L"two\r\nlines", L"\"two\r\nlines\""},
        {L"line\nfeed", L"\"line\nfeed\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(CsvTest, LineJoinsFieldsWithCommasAndEndsWithCrLf)
{
    EXPECT_EQ(CsvLine({L"x,\"y\"", L"12/24/26 10:00:00", L"50.0%"}),
              L"\"x,\"\"y\"\"\",12/24/26 10:00:00,50.0%\r\n");
    // No fields still give a line end.
    EXPECT_EQ(CsvLine({}), L"\r\n");
}

TEST(ColumnWidthsTest, ParseTakesNumbersSplitAtCommasAndBlanksOnlyWhenTheCountMatches)
{
    // A width list counts only when it has exactly the given number of non-negative numbers that
    // fit in an int; blanks separate like commas. Any other text gives an empty list.
    const struct {
        const wchar_t* text;
        std::size_t columns;
        std::vector<int> widths;
    } cases[] = {
        {L"120,80,200", 3, {120, 80, 200}},
        {L"120, 80  200", 3, {120, 80, 200}},
        {L"120,80", 3, {}},
        {L"120,80,200,5", 3, {}},
        {L"", 3, {}},
        {L"120,x,200", 3, {}},
        {L"120,-4,200", 3, {}},
        {L"99999999999999,1,1", 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColumnWidths(c.text, c.columns), c.widths) << c.text;
}

TEST(ColumnWidthsTest, FormatJoinsWithCommasAndParsesBack)
{
    EXPECT_EQ(FormatColumnWidths({120, 80, 200}), L"120,80,200");
    EXPECT_EQ(FormatColumnWidths({}), L"");
    EXPECT_EQ(ParseColumnWidths(FormatColumnWidths({1, 0, 7}), 3), (std::vector<int>{1, 0, 7}));
    // 400 split three ways gives 133 each, the remainder of 1 dropped; a negative width gives
    // zeros and no columns give an empty list.
    EXPECT_EQ(EqualColumnWidths(400, 3), (std::vector<int>{133, 133, 133}));
    EXPECT_EQ(EqualColumnWidths(-5, 2), (std::vector<int>{0, 0}));
    EXPECT_TRUE(EqualColumnWidths(400, 0).empty());
}

TEST(WindowPosTest, OnlyElevenNumbersEndingWithTheCurrentFontHeightAreTaken)
{
    // The second number is the show command, the third minX, the seventh left, the tenth bottom
    // and the last the font height, which must match the height passed in.
    const std::wstring stored = L"0,1,-1,-1,-1,-1,100,120,640,500,13";
    const std::optional<WindowPos> pos = ParseWindowPos(stored, 13);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->showCommand, 1u);
    EXPECT_EQ(pos->minX, -1);
    EXPECT_EQ(pos->left, 100);
    EXPECT_EQ(pos->bottom, 500);
    EXPECT_EQ(FormatWindowPos(*pos), stored);

    EXPECT_FALSE(ParseWindowPos(stored, 16)) << "written under another font size";
    // Ten numbers are refused even when the height passed matches the last of them.
    EXPECT_FALSE(ParseWindowPos(L"0,1,-1,-1,-1,-1,100,120,640,500", 500));
    EXPECT_FALSE(ParseWindowPos(L"0,1,-1,-1,-1,-1,100,120,640,500,13,13", 13));
    EXPECT_FALSE(ParseWindowPos(L"0,1,-1,-1,-1,-1,100,1x0,640,500,13", 13));
    EXPECT_FALSE(ParseWindowPos(L"", 13));
}

TEST(SortTest, ColumnsSortOneWayEach)
{
    // A RowKey holds name, type, status text, a since time where 0 means never updated, and
    // availability.
    RowKey never{L"b.example", L"ddns", L"offline", 0, 0.0f};
    RowKey recent{L"A.example", L"DNS", L"Failure", 2000000000, 50.0f};
    RowKey older{L"c.example", L"ftp", L"Up-to-date", 1000000000, 100.0f};

    // Status view: names, types and status texts ascending, ignoring case.
    EXPECT_TRUE(SortsBefore(View::Status, 0, recent, never));
    EXPECT_FALSE(SortsBefore(View::Status, 0, never, recent));
    // Case is ignored, so "ddns" sorts before "DNS".
    EXPECT_TRUE(SortsBefore(View::Status, 1, never, recent));   // "ddns" < "DNS"
    EXPECT_TRUE(SortsBefore(View::Status, 2, recent, never));   // "Failure" < "offline"
    EXPECT_TRUE(SortsBefore(View::Status, 2, never, older));
    // Statistics view: name ascending, start newest first (never updated
    // last), availability highest first.
    EXPECT_TRUE(SortsBefore(View::Statistics, 0, recent, older));
    // Since sorts 2000000000 before 1000000000, and 0 (never) after both.
    EXPECT_TRUE(SortsBefore(View::Statistics, 1, recent, older));
    EXPECT_TRUE(SortsBefore(View::Statistics, 1, older, never));
    EXPECT_FALSE(SortsBefore(View::Statistics, 1, never, older));
    EXPECT_TRUE(SortsBefore(View::Statistics, 2, older, recent));
    // A row never sorts before itself, so the order is strict.
    EXPECT_FALSE(SortsBefore(View::Statistics, 2, recent, recent));
}

TEST(TextsTest, AddressTooltipNumbersOneLinePerAddress)
{
    // Addresses are numbered from 1, lines joined by CRLF with no line end after the last.
    EXPECT_EQ(AddressTooltip({L"81.2.3.4", L"10.0.0.1"}), L"IP1:        81.2.3.4\r\nIP2:        10.0.0.1");
    EXPECT_EQ(AddressTooltip({}), L"");
}

TEST(TextsTest, InfoTipFillsTheFormatInOrderWithTheStatusInLowerCase)
{
    const std::wstring format =
        L"%s\nService: %s\nType: %s\nStatus: %s\nAvailability: %.1f%% (%s)\nLast address: %s\nNew address: %s";
    // The status is put in lower case, and %.1f prints 66.6667 as 66.7.
    InfoTip tip{L"home.example.net", L"Example DNS", L"DDNS", L"Up-to-date", 66.6667f,
                L"never updated", L"0.0.0.0", L"(unavailable)"};
    EXPECT_EQ(ComposeInfoTip(format, tip),
              L"home.example.net\nService: Example DNS\nType: DDNS\nStatus: up-to-date\n"
              L"Availability: 66.7% (never updated)\nLast address: 0.0.0.0\nNew address: (unavailable)");
    // A translation with fewer fields leaves the rest out.
    EXPECT_EQ(ComposeInfoTip(L"%s: %.1f%%", tip), L"home.example.net: 66.7%");
    // ToLower also lowers letters outside ASCII.
    EXPECT_EQ(ToLower(L"ÜBER Ä"), L"über ä");
}
