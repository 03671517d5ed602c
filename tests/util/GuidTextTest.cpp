/*
 * Checks that NewGuidText returns 0 and writes a 36-character GUID with no braces. The GUID must
 * use uppercase hex digits, have hyphens at positions 8, 13, 18 and 23, and differ on each call.
 */
#include "util/GuidText.h"

#include <gtest/gtest.h>

#include <cwctype>

TEST(GuidText, UpperCaseGroupsWithoutBracesAndNewEachTime)
{
    std::wstring first;
    std::wstring second;
    ASSERT_EQ(NewGuidText(first), 0u);
    ASSERT_EQ(NewGuidText(second), 0u);
    EXPECT_NE(first, second);
    ASSERT_EQ(first.size(), 36u);
    for (size_t i = 0; i < first.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(first[i], L'-') << i;
        else
            EXPECT_TRUE(std::iswxdigit(first[i]) && !std::iswlower(first[i])) << i;
    }
}
