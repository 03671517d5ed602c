#include "ui/DownloadProgressText.h"

#include <gtest/gtest.h>

namespace {

const CDownloadProgressText kText;

TEST(DownloadProgressText, SizesTakeTheLargestUnitReached)
{
    struct Case {
        uint64_t bytes;
        const wchar_t* shown;
    } cases[] = {
        {0, L"0 Bytes"},
        {1024, L"1024 Bytes"},  // kilobytes start above 1024
        {1025, L"1.0 KB"},
        {1536, L"1.5 KB"},
        {1048575, L"1024.0 KB"},
        {1048576, L"1.0 MB"},
        {4 * 1048576 + 777, L"4.0 MB"},
        {(1ull << 30) - 1, L"1024.0 MB"},
        {1ull << 30, L"1.0 GB"},
        {5ull << 40, L"5120.0 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kText.Size(c.bytes), c.shown) << c.bytes;
}

TEST(DownloadProgressText, TimeLeftWritesEachPartThatIsThere)
{
    struct Case {
        uint64_t seconds;
        const wchar_t* shown;
    } cases[] = {
        {0, L"0 sec "},
        {59, L"59 sec "},
        {60, L"1 min "},
        {61, L"1 min 1 sec "},
        {3600, L"1 hr "},
        {3605, L"1 hr 5 sec "},
        {3660, L"1 hr 1 min "},
        {3661, L"1 hr 1 min "},  // seconds only beside one larger part
        {7322, L"2 hr 2 min "},
        {360000, L"100 hr "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kText.TimeLeft(c.seconds), c.shown) << c.seconds;
}

TEST(DownloadProgressText, ShareDoneTimeLeftAndRate)
{
    const uint64_t size = 4 * 1048576;
    EXPECT_EQ(kText.Done(size / 4, size), L"25% of 4.0 MB completed");
    EXPECT_EQ(kText.Done(size + 10, size), L"100% of 4.0 MB completed");  // a server that sends more
    EXPECT_EQ(kText.Done(500, 0), L"");
    EXPECT_EQ(CDownloadProgressText::Percent(0, 0), 0);
    EXPECT_EQ(CDownloadProgressText::Percent(1, 3), 33);

    // 3 MiB left at 512 KiB/s: six seconds.
    EXPECT_EQ(kText.Remaining(size / 4, size, 512 * 1024), L"6 sec left (1.0 MB of 4.0 MB copied)");
    EXPECT_EQ(kText.Remaining(1, size, 1000), L"1 hr 9 min left (1 Bytes of 4.0 MB copied)");
    EXPECT_EQ(kText.Remaining(size + 1, size, 1000), L"0 sec left (4.0 MB of 4.0 MB copied)");
    // Without a size or before a rate: the amount copied alone; a rate
    // that has all but stopped is bounded.
    EXPECT_EQ(kText.Remaining(2048, 0, 1000), L"n/a (2.0 KB copied)");
    EXPECT_EQ(kText.Remaining(0, size, 0), L"n/a (0 Bytes copied)");
    EXPECT_EQ(kText.Remaining(1, size, 1e-300), L"277777 hr 46 min left (1 Bytes of 4.0 MB copied)");

    EXPECT_EQ(kText.Rate(1.5 * 1048576), L"1.5 MB/Sec");
    EXPECT_EQ(kText.Rate(0), L"");
    EXPECT_EQ(kText.Rate(1e30), L"16763806343.1 GB/Sec");
}

TEST(DownloadProgressText, TheSourceIsTheFileAndTheHostWithoutCredentials)
{
    struct Case {
        const wchar_t* url;
        const wchar_t* source;
    } cases[] = {
        {L"https://dl.example.org/q/quorvex-3.1.cab", L"quorvex-3.1.cab from dl.example.org"},
        {L"https://127.0.0.1:8443/slow/big.cab?x=1#f", L"big.cab from 127.0.0.1"},
        {L"https://user:secret@h.example/p.cab", L"p.cab from h.example"},
        {L"https://[::1]:443/p.cab", L"p.cab from [::1]"},
        {L"https://h.example", L" from h.example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kText.Source(c.url), c.source) << testing::PrintToString(std::wstring(c.url));
    EXPECT_EQ(kText.Extracting(L"https://h/p.cab"), L"p.cab to temporary folder...");
    EXPECT_EQ(kText.Package(2, 3), L"2 of 3");
}

TEST(DownloadProgressText, TemplatesAreFilledInOrderAndNeverReadPastTheValues)
{
    using T = CDownloadProgressText;
    EXPECT_EQ(T::Fill(L"%d%% von %s", {L"7", L"1 MB"}), L"7% von 1 MB");
    EXPECT_EQ(T::Fill(L"%.1f GB", {L"2.5"}), L"2.5 GB");
    // A translation with a placeholder too many gets nothing for it.
    EXPECT_EQ(T::Fill(L"%s %s %s %n", {L"a"}), L"a   %n");
    EXPECT_EQ(T::Fill(L"100%", {}), L"100%");
    const DownloadTexts german{L"%.1f GB", L"%.1f MB", L"%.1f KB", L"%d Byte", L"%d Std. ", L"%d Min. ", L"%d Sek. "};
    EXPECT_EQ(CDownloadProgressText(german).TimeLeft(3725), L"1 Std. 2 Min. ");
}

}  // namespace
