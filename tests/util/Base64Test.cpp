#include "util/Base64.h"
#include "util/Utf.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::wstring Widen(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

TEST(Base64, Rfc4648VectorsBothWays)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(CBase64::Encode(plain), encoded) << plain;
        EXPECT_EQ(CBase64::EncodeWide(BytesOf(plain)), Widen(encoded)) << plain;
        EXPECT_EQ(CBase64::Decode(encoded), BytesOf(plain)) << encoded;
        EXPECT_EQ(CBase64::Decode(Widen(encoded)), BytesOf(plain)) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(CBase64::Decode(CBase64::Encode(all)), all);
    EXPECT_EQ(CBase64::Decode(CBase64::EncodeWide(all)), all);
    EXPECT_EQ(CBase64::Encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, DecodingSkipsCharactersOutsideTheAlphabet)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"line break in the middle", "Zm9v\r\nYmFy", "foobar"},
        {"blanks everywhere", " Z m9\tvY mFy ", "foobar"},
        {"wrapped and padded", "Zm9v\r\nYmE=\r\n", "fooba"},
        {"without padding", "Zm9vYmE", "fooba"},
        {"bytes above ASCII", "Zm9v\xC3\x81YmFy", "foobar"},
        {"padding inside the text", "Zg==Zg==", "f\x06`"},
        {"only characters outside the alphabet", "=\r\n -.!", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBase64::Decode(c.text), BytesOf(c.expected)) << c.name;
        EXPECT_EQ(CBase64::Decode(Widen(c.text)), BytesOf(c.expected)) << c.name << " (wide)";
    }
}

TEST(Base64, FinalPartialGroupGivesItsWholeBytes)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Z", ""},           // 6 bits: no whole byte
        {"Zg", "f"},         // 12 bits: one byte
        {"Zh", "f"},         // the four spare bits are ignored
        {"Zm8", "fo"},       // 18 bits: two bytes
        {"Zm9vY", "foo"},    // a lone sixth character after a full group
        {"Zm9vYm", "foob"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBase64::Decode(c.text), BytesOf(c.expected)) << c.text;
}

// A wide character whose low byte is an alphabet letter is still outside the
// alphabet: U+0141 ends in 0x41 "A", U+0130 in 0x30 "0", and U+1F641 (a
// surrogate pair where wchar_t has 16 bits) in 0x41 too.
TEST(Base64, WideCharactersAreNotTruncatedToTheirLowByte)
{
    std::wstring text = L"Zm9v\u0141\u0130";
    utf::AppendCodePoint(text, 0x1F641);
    text += L"YmFy";
    EXPECT_EQ(CBase64::Decode(text), BytesOf("foobar"));
}

}  // namespace
