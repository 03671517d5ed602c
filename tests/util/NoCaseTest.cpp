#include "util/NoCase.h"

#include <gtest/gtest.h>

namespace {

TEST(NoCase, EqualsIgnoringAsciiAndLatin1Case)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    };
    const Case cases[] = {
        {L"Identities", L"IDENTITIES", true},
        {L"M\u00DCller", L"m\u00FCller", true},   // Ü / ü
        {L"a\u00D7b", L"a\u00F7b", false},        // × and ÷ are not a case pair
        {L"Home", L"Home ", false},
        {L"", L"", true},
        {L"[x]", L"[X]", true},
        {L"@", L"`", false},                      // neighbours of the letter ranges
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << testing::PrintToString(std::wstring(c.a));
}

}  // namespace
