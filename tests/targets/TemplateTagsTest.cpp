// Tag expansion and the decoding of template files, free of the system.
#include "targets/TagExpander.h"
#include "targets/TemplateText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Values of a made-up item: the address, the letter "%", and a marker that
// shows which letter was asked for anything else.
std::wstring ValueOf(wchar_t letter)
{
    // Unknown letters come back bracketed, so a test sees which letter, after any lowering, the
    // expander asked for.
    switch (letter) {
    case L'i': return L"198.51.100.4";
    case L'%': return L"%";
    default: return L"[" + std::wstring(1, letter) + L"]";
    }
}

// Takes the text by value and returns it expanded, so each case compares in one expression.
std::wstring Expanded(std::wstring text)
{
    tags::Expand(text, ValueOf);
    return text;
}

struct ExpandCase {
    const wchar_t* name;
    const wchar_t* text;
    const wchar_t* expected;
};

TEST(TagExpander, ExpandsTagsAndTruncatesAtBrokenOnes)
{
    // In the case end must follow the letter, the letter is the slash; the end is the next />
    // after x, so >x/> is dropped and y is kept.
    const ExpandCase cases[] = {
        {L"canonical", L"IP=<Quorvex:i />;", L"IP=198.51.100.4;"},
        {L"case and no blank", L"<quorvex:I/>", L"198.51.100.4"},
        {L"text between letter and end", L"<QUORVEX:i whatever you like />!", L"198.51.100.4!"},
        {L"percent", L"100<Quorvex:% />", L"100%"},
        {L"unknown letter is asked lowered", L"<Quorvex:X />", L"[x]"},
        {L"several tags", L"<Quorvex:i /> and <Quorvex:c />.", L"198.51.100.4 and [c]."},
        {L"no end: rest dropped", L"A<Quorvex:i and more text", L"A198.51.100.4"},
        {L"prefix at the end", L"keep<Quorvex:", L"keep"},
        {L"end must follow the letter", L"<Quorvex:/>x/>y", L"[/]y"},
        {L"no tags", L"plain <Quorvex text />", L"plain <Quorvex text />"},
        {L"empty", L"", L""},
        {L"a value is not expanded again", L"<Quorvex:q />", L"[q]"},
    };
    for (const ExpandCase& c : cases)
        EXPECT_EQ(Expanded(c.text), c.expected) << c.name;
}

TEST(TagExpander, ValueContainingATagIsNotExpandedAgain)
{
    std::wstring text = L"<Quorvex:u />-<Quorvex:i />";
    // The u value is itself a tag, yet it stays literal, while the tag after it is still expanded.
    tags::Expand(text, [](wchar_t letter) {
        return letter == L'u' ? std::wstring(L"<Quorvex:i />") : std::wstring(L"1.2.3.4");
    });
    EXPECT_EQ(text, L"<Quorvex:i />-1.2.3.4");
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::wstring expected;
};

TEST(TemplateText, ByteOrderMarkChoosesTheEncodingAndUtf8IsTheDefault)
{
    // A mark selects UTF-16 of either order or UTF-8 and is dropped; without one the bytes are
    // read as UTF-8; bad bytes and a lone trailing byte become U+FFFD.
    const DecodeCase cases[] = {
        {"utf-8 without mark", "Jos\xC3\xA9 <Quorvex:i />", L"Jos\u00E9 <Quorvex:i />"},
        {"utf-8 with mark", "\xEF\xBB\xBFJos\xC3\xA9", L"Jos\u00E9"},
        {"utf-16 little-endian", std::string("\xFF\xFEJ\0\xE9\0", 6), L"J\u00E9"},
        {"utf-16 big-endian", std::string("\xFE\xFF\0J\0\xE9", 6), L"J\u00E9"},
        {"utf-16 odd byte", std::string("\xFF\xFEJ\0x", 5), L"J\uFFFD"},
        {"invalid utf-8", "a\xFF" "b", L"a\uFFFDb"},
        {"empty", "", L""},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(template_text::Decode(c.bytes), c.expected) << c.name;
}

TEST(TemplateText, SplitsAtEveryKindOfLineEnd)
{
    using Lines = std::vector<std::wstring>;
    EXPECT_EQ(template_text::SplitLines(L"a\r\nb\nc\rd"), (Lines{L"a", L"b", L"c", L"d"}));
    // A line end at the very end adds no empty line, but a lone line feed gives one empty line and
    // empty text gives none.
    EXPECT_EQ(template_text::SplitLines(L"a\r\n\r\nb\r\n"), (Lines{L"a", L"", L"b"}));
    EXPECT_EQ(template_text::SplitLines(L""), Lines{});
    EXPECT_EQ(template_text::SplitLines(L"\n"), Lines{L""});
}

}  // namespace
