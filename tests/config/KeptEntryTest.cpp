/*
 * Tests how CKeptList writes kept entries back among the loaded ones, and how a CKeptEntry moves
 * its file sections. Save gets the loaded count and two callbacks, one called per loaded index and
 * one per kept entry, and numbers the calls 1, 2, 3 in order. Each kept entry is written before
 * the loaded entry at its place, entries sharing a place keep the order in which they were added,
 * and places past the end go last. Save keeps going after a failed callback and reports false.
 */
#include "config/KeptEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/IniFile.h"

namespace {

TEST(KeptList, SaveNumbersTheKeptEntriesInTheirOldPlaces)
{
    const struct {
        const char* what;
        std::vector<size_t> places;   // of the kept entries, in the order kept
        size_t loaded;
        std::wstring expected;        // L: a loaded entry, K: a kept one, in number order
    } cases[] = {
        {"nothing kept", {}, 2, L"0L 1L"},
        {"first, between and last", {0, 1, 2}, 2, L"0K 0L 1K 1L 2K"},
        {"two in one place", {1, 1}, 2, L"0L 0K 1K 1L"},
        {"the list got shorter", {0, 3}, 1, L"0K 0L 1K"},
        {"nothing loaded", {0, 2}, 0, L"0K 1K"},
    };
    // For "the list got shorter", place 0 goes before loaded 0, and place 3, past the single
    // loaded entry, goes last: 0K 0L 1K.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKeptList kept;
        for (size_t place : c.places)
            kept.Add(place, CKeptEntry());
        std::wstring order;
        std::vector<int> numbers;
        const bool ok = kept.Save(
            c.loaded,
            [&](int number, size_t index) {
                numbers.push_back(number);
                order += (order.empty() ? L"" : L" ") + std::to_wstring(index) + L"L";
                return true;
            },
            [&](int number, const CKeptEntry& entry) {
                numbers.push_back(number);
                size_t i = 0;
                // The kept callback gets the entry, not its index, so the index is found by
                // address.
                while (&kept.GetAt(i) != &entry)
                    ++i;
                order += (order.empty() ? L"" : L" ") + std::to_wstring(i) + L"K";
                return true;
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(order, c.expected);
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
    }
}

TEST(KeptList, SaveReportsAFailedSaveButSavesTheRest)
{
    CKeptList kept;
    kept.Add(0, CKeptEntry());
    int saved = 0;
    const bool ok = kept.Save(
        2,
        [&](int, size_t index) {
            ++saved;
            return index != 0;
        },
        [&](int, const CKeptEntry&) {
            ++saved;
            return true;
        });
    EXPECT_FALSE(ok);
    // Loaded 0 fails, yet kept 0 and loaded 1 are still saved: three calls.
    EXPECT_EQ(saved, 3);
}

TEST(KeptEntry, FileSectionsAreRenamedToTheirNewPlace)
{
    CIniFile file;
    file.SetString(L"Connections\\2", L"Type", L"1");
    file.SetString(L"Connections\\2\\Schedule", L"Start", L"480");
    // This section is not copied, because it is not below "Connections\2" with a separator, as the
    // size check of 2 shows.
    file.SetString(L"Connections\\20", L"Type", L"2");   // not below "Connections\2"
    const CKeptEntry entry = CKeptEntry::FromFile(file, L"Connections\\2");
    // An entry read from a file holds no registry key.
    EXPECT_FALSE(entry.HasRegistryKey());

    CIniFile saved;
    entry.SaveToFile(saved, L"Connections\\1");
    ASSERT_EQ(saved.GetSections().size(), 2u);
    EXPECT_EQ(saved.GetString(L"Connections\\1", L"Type", L""), L"1");
    EXPECT_EQ(saved.GetString(L"Connections\\1\\Schedule", L"Start", L""), L"480");
}

}  // namespace
