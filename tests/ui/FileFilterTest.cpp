// The filters of the file dialogs come from one-line texts with "|" where
// the dialog wants NULs; the list must end with two NULs.

#include <gtest/gtest.h>

#include <string>

#include "ui/FileFilter.h"

namespace {

using namespace std::string_literals;

struct FilterCase {
    const char* name;
    std::wstring text;
    std::wstring expected;   // before the string's own terminator
};

class FileFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, BarsBecomeNulsAndTheListEndsWithTwo)
{
    // With the string's terminator, the dialog reads the pairs up to an
    // empty string.
    EXPECT_EQ(MakeFileFilter(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FileFilterTest,
    testing::Values(
        FilterCase{"OnePair", L"Quorvex Configuration File (*.qcf)|*.qcf||",
                   L"Quorvex Configuration File (*.qcf)\0*.qcf\0"s},
        FilterCase{"TwoPairs", L"Log Files (*.log)|*.log|Text Files (*.txt)|*.txt||",
                   L"Log Files (*.log)\0*.log\0Text Files (*.txt)\0*.txt\0"s},
        FilterCase{"SeveralPatterns", L"Pictures|*.bmp;*.ico||", L"Pictures\0*.bmp;*.ico\0"s},
        FilterCase{"WithoutClosingBars", L"Text Files (*.txt)|*.txt", L"Text Files (*.txt)\0*.txt\0"s},
        FilterCase{"OneClosingBar", L"Text Files (*.txt)|*.txt|", L"Text Files (*.txt)\0*.txt\0"s},
        FilterCase{"Empty", L"", L""}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

}  // namespace
