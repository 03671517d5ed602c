#include "util/Utf.h"

#include <gtest/gtest.h>

namespace {

// "aé€😀": one code point of each UTF-8 length.
const std::wstring kMixed = [] {
    std::wstring s = L"a\u00E9\u20AC";
    utf::AppendCodePoint(s, 0x1F600);
    return s;
}();

TEST(Utf, RoundTripsEveryEncodingLength)
{
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf::ToUtf8(kMixed), utf8);
    EXPECT_EQ(utf::FromUtf8(utf8), kMixed);
    EXPECT_EQ(utf::ToUtf16(kMixed), (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(utf::FromUtf16(utf::ToUtf16(kMixed)), kMixed);
    EXPECT_EQ(utf::FromUtf32(U"a\u00E9\u20AC\U0001F600"), kMixed);
}

TEST(Utf, NextCodePointWalksSurrogatePairs)
{
    size_t pos = 0;
    std::vector<char32_t> points;
    while (pos < kMixed.size())
        points.push_back(utf::NextCodePoint(kMixed, pos));
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
}

TEST(Utf, InvalidInputBecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    const std::wstring r(1, static_cast<wchar_t>(utf::kReplacement));
    const Case cases[] = {
        {"lone continuation byte", "a\x80z", L"a" + r + L"z"},
        {"truncated sequence at end", "a\xE2\x82", L"a" + r},
        {"truncated sequence before ASCII", "\xE2x", r + L"x"},
        {"overlong slash", "\xC0\xAF", r},
        {"encoded surrogate", "\xED\xA0\x80", r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r},
        {"invalid lead byte", "\xFF", r},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf::FromUtf8(c.bytes), c.expected) << c.name;

    EXPECT_EQ(utf::FromUtf16(std::u16string{0xDC00, u'x'}), r + L"x") << "lone low surrogate";
    EXPECT_EQ(utf::FromUtf16(std::u16string{0xD800}), r) << "lone high surrogate at end";
    EXPECT_EQ(utf::FromUtf32(std::u32string{0x110000}), r);
}

}  // namespace
