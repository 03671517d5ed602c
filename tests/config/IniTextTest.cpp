/*
 * Tests the CIniText functions without touching the disk: Parse with its strict first line and
 * lenient remaining lines, Format and Encode and the layout they write, round trips of tricky text
 * values, the letter form of binary data, integer parsing, and decoding by byte order mark.
 * ValueOf returns marker strings so that a failed check shows which lookup missed.
 */
#include "config/IniText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Sections = CIniText::Sections;

// Returns "<no section>" or "<no key>" instead of an empty string, so a failed check shows whether
// the section or the key was missing.
std::wstring ValueOf(const Sections& sections, const wchar_t* section, const wchar_t* key)
{
    const CIniSection* found = CIniText::Find(sections, section);
    if (!found)
        return L"<no section>";
    const std::wstring* value = found->Find(key);
    return value ? *value : L"<no key>";
}

TEST(IniText, FirstLineMustBeExactlyTheMagic)
{
    struct Case {
        const wchar_t* text;
        bool accepted;
    };
    // The first line must be exactly QCF2. It may end in CRLF, in LF, or at the end of the text.
    const Case cases[] = {
        {L"QCF2\r\n[A]\r\nk=v\r\n", true},
        {L"QCF2\n[A]\nk=v\n", true},
        {L"QCF2", true},
        {L"QCF2 \r\n[A]\r\nk=v\r\n", false},   // the magic followed by a blank
        {L" QCF2\r\n", false},
        {L"QCF1\r\n[A]\r\n", false},
        {L"qcf2\r\n", false},
        {L"", false},
        {L"[A]\r\nk=v\r\n", false},
    };
    for (const Case& c : cases) {
        Sections sections;
        // A stale section is loaded first so the test can check that Parse clears its output: a
        // rejected input leaves it empty, and an accepted input replaces it.
        sections.push_back(std::make_unique<CIniSection>(L"stale"));
        EXPECT_EQ(CIniText::Parse(c.text, sections), c.accepted) << testing::PrintToString(std::wstring(c.text));
        if (!c.accepted) {
            EXPECT_TRUE(sections.empty());
        } else {
            EXPECT_EQ(CIniText::Find(sections, L"stale"), nullptr);
        }
    }
}

TEST(IniText, ReadsSectionsKeysAndValuesLeniently)
{
    Sections sections;
    // The input exercises each lenient rule. Lines before the first header are ignored, as are
    // lines starting with ';'. Blanks and repeated brackets around a header are stripped. "[]"
    // starts no section, so the next key still goes to Options. Lines with no '=' or with an empty
    // key are dropped. A value is split only at the first '='. "[options]" reopens Options
    // regardless of case.
    ASSERT_TRUE(CIniText::Parse(L"QCF2\r\n"
                                L"orphan=ignored before the first section\r\n"
                                L"; a comment\r\n"
                                L"\r\n"
                                L"  [[Options]] \t\r\n"
                                L"  Timeout  =  '45'  \r\n"
                                L"Name = \"quoted\"\r\n"
                                L"=no key\r\n"
                                L"no equals sign\r\n"
                                L";Hidden=1\r\n"
                                L"[]\r\n"
                                L"After=empty header keeps the section\r\n"
                                L"[Home\\DNS]\r\n"
                                L"0=ns1\r\n"
                                L"[options]\r\n"
                                L"TIMEOUT=60\r\n"
                                L"Equation=a=b\r\n",
                                sections));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->GetName(), L"Options");
    EXPECT_EQ(sections[1]->GetName(), L"Home\\DNS");
    EXPECT_EQ(ValueOf(sections, L"OPTIONS", L"timeout"), L"60");   // a later line replaces the value
    EXPECT_EQ(sections[0]->GetEntries()[0].key, L"Timeout");       // keeping the first key's spelling and place
    EXPECT_EQ(ValueOf(sections, L"Options", L"Name"), L"quoted");
    EXPECT_EQ(ValueOf(sections, L"Options", L"After"), L"empty header keeps the section");
    EXPECT_EQ(ValueOf(sections, L"Options", L"Equation"), L"a=b");
    EXPECT_EQ(ValueOf(sections, L"Options", L"Hidden"), L"<no key>");
    EXPECT_EQ(ValueOf(sections, L"Home\\DNS", L"0"), L"ns1");
    // Four keys remain: Timeout, Name, After and Equation.
    EXPECT_EQ(sections[0]->GetEntries().size(), 4u);
}

TEST(IniText, TextValuesSurviveWritingAndReading)
{
    // These values contain blanks at the edges, quotes, apostrophes, comment and header markers,
    // an empty string and a character outside the Basic Multilingual Plane. Format must write them
    // so that Parse, which strips surrounding blanks and quotes, gives back the same text.
    const std::wstring values[] = {
        L"\"C:\\Program Files\\x\\run.exe\" %ipaddr",
        L"run.exe \"%ipaddr\"",
        L" leading and trailing blanks ",
        L"\ttab",
        L"'apostrophes'",
        L"\"",
        L"\"\"",
        L"'",
        L"inner \"quotes\" and 'apostrophes'",
        L"",
        L"plain",
        L"=equals=",
        L"; not a comment",
        L"[not a section]",
        L"caf\u00E9 \U0001F600",
    };
    Sections sections;
    sections.push_back(std::make_unique<CIniSection>(L"Values"));
    for (size_t i = 0; i < std::size(values); ++i)
        sections[0]->Set(std::to_wstring(i), values[i]);

    Sections read;
    ASSERT_TRUE(CIniText::Parse(CIniText::Format(sections, L"today", L"1.00.1.0"), read));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ValueOf(read, L"Values", std::to_wstring(i).c_str()), values[i]) << i;
}

TEST(IniText, LineBreaksInValuesCannotStartNewLines)
{
    Sections sections;
    sections.push_back(std::make_unique<CIniSection>(L"A"));
    // Each CR and each LF becomes one space, so the CRLF gives two spaces, and no "[Injected]"
    // section can appear.
    sections[0]->Set(L"Cmd", L"one\r\n[Injected]\nKey=x");
    Sections read;
    ASSERT_TRUE(CIniText::Parse(CIniText::Format(sections, L"d", L"v"), read));
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(ValueOf(read, L"A", L"Cmd"), L"one  [Injected] Key=x");
}

TEST(IniText, WritesTheFileLayout)
{
    Sections sections;
    sections.push_back(std::make_unique<CIniSection>(L"Identities"));
    sections[0]->Set(L"Default", L"Home");
    sections[0]->Set(L"0", L"Home");
    sections.push_back(std::make_unique<CIniSection>(L"Home"));
    sections[1]->Set(L"UserName", L"noname");

    // Layout: the magic line, a blank line, a comment block, the export date and version lines,
    // then each section after a blank line with its keys in the order they were set.
    const std::wstring text = CIniText::Format(sections, L"12/12/26 23:00:00", L"1.00.1.0");
    EXPECT_TRUE(text.starts_with(L"QCF2\r\n\r\n; Quorvex Configuration File.\r\n;"));
    EXPECT_NE(text.find(L"\r\n\r\n; Export date: 12/12/26 23:00:00\r\n; Export version: 1.00.1.0\r\n\r\n"),
              std::wstring::npos);
    EXPECT_TRUE(text.ends_with(L"\r\n"
                               L"\r\n[Identities]\r\nDefault=Home\r\n0=Home\r\n"
                               L"\r\n[Home]\r\nUserName=noname\r\n"));
}

TEST(IniText, BinaryLetterForm)
{
    // From the traces, each byte is two letters 'A' to 'P', low nibble first: 0x00 is "AA", 0xFF
    // is "PP", and 0x10 is "AB".
    EXPECT_EQ(CIniText::EncodeBinary(std::vector<uint8_t>{0x3C}), L"MD");
    EXPECT_EQ(CIniText::EncodeBinary(std::vector<uint8_t>{0x00, 0xFF, 0x10}), L"AAPPAB");

    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(CIniText::DecodeBinary(CIniText::EncodeBinary(all)), all);

    EXPECT_EQ(CIniText::DecodeBinary(L"MDAB"), (std::vector<uint8_t>{0x3C, 0x10}));
    // An invalid pair, or a single letter left at the end, adds no byte; the bytes decoded before
    // it are kept.
    EXPECT_EQ(CIniText::DecodeBinary(L"MDQA"), (std::vector<uint8_t>{0x3C}));   // Q is not a nibble
    EXPECT_EQ(CIniText::DecodeBinary(L"MDmd"), (std::vector<uint8_t>{0x3C}));   // nor are small letters
    EXPECT_EQ(CIniText::DecodeBinary(L"MDA"), (std::vector<uint8_t>{0x3C}));    // half a byte
    EXPECT_TRUE(CIniText::DecodeBinary(L"").empty());
}

TEST(IniText, IntegersReadLikeTheRuntimeDoes)
{
    struct Case {
        const wchar_t* text;
        int32_t value;
    };
    // Leading blanks are skipped and one sign is allowed. Digits are read up to the first
    // non-digit. No digits gives 0, as does a sign followed by a blank. Values out of range
    // saturate to INT32_MIN or INT32_MAX.
    const Case cases[] = {
        {L"60", 60},          {L"  -1", -1},          {L"+7", 7},
        {L"12abc", 12},       {L"abc", 0},            {L"", 0},
        {L"- 5", 0},          {L"2147483647", INT32_MAX},
        {L"-2147483648", INT32_MIN},                  {L"99999999999999999999", INT32_MAX},
        {L"-99999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIniText::ParseInteger(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(CIniText::FormatInteger(-1), L"-1");
    // INT32_MIN has no positive counterpart, so this checks that its formatted text parses back
    // exactly.
    EXPECT_EQ(CIniText::ParseInteger(CIniText::FormatInteger(INT32_MIN)), INT32_MIN);
}

TEST(IniText, DecodesByByteOrderMarkAndEncodesUtf16Le)
{
    const std::wstring text = L"QCF2\r\n\u00E9\U0001F600";
    const std::vector<uint8_t> encoded = CIniText::Encode(text);
    ASSERT_GE(encoded.size(), 4u);
    EXPECT_EQ(encoded[0], 0xFF);
    EXPECT_EQ(encoded[1], 0xFE);
    EXPECT_EQ(encoded[2], 'Q');
    EXPECT_EQ(encoded[3], 0);
    // The size is 2 bytes of byte order mark plus 2 bytes per UTF-16 unit: 6 for "QCF2\r\n", 1 for
    // é and 2 for the emoji, giving 20.
    EXPECT_EQ(encoded.size(), 2u + 2u * (6 + 1 + 2));   // the emoji takes a surrogate pair
    EXPECT_EQ(CIniText::Decode(encoded), text);

    // FE FF selects big-endian UTF-16, EF BB BF selects UTF-8, and with no mark each byte becomes
    // one character.
    const std::vector<uint8_t> bigEndian{0xFE, 0xFF, 0, 'Q', 0, 'C', 0x00, 0xE9};
    EXPECT_EQ(CIniText::Decode(bigEndian), L"QC\u00E9");
    const std::vector<uint8_t> utf8Bom{0xEF, 0xBB, 0xBF, 'Q', 0xC3, 0xA9};
    EXPECT_EQ(CIniText::Decode(utf8Bom), L"Q\u00E9");
    const std::vector<uint8_t> plain{'Q', 'C', 'F', '2'};
    EXPECT_EQ(CIniText::Decode(plain), L"QCF2");
    // A single trailing byte that cannot form a whole UTF-16 unit is dropped.
    const std::vector<uint8_t> oddLength{0xFF, 0xFE, 'Q', 0, 'C'};
    EXPECT_EQ(CIniText::Decode(oddLength), L"Q");
}

}  // namespace
