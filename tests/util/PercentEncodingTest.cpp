#include "util/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodingTest, KeepsOnlyUnreservedCharactersAndEncodesUtf8)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* encoded;
    };
    const Case cases[] = {
        {L"AZaz09-._~", L"AZaz09-._~"},
        {L"1.2.3.4:80", L"1.2.3.4%3A80"},
        {L"a b&c=d?e#f%g+h", L"a%20b%26c%3Dd%3Fe%23f%25g%2Bh"},
        {L"line\r\nnext", L"line%0D%0Anext"},
        {L"Gr\u00FC\u00DFe \u20AC", L"Gr%C3%BC%C3%9Fe%20%E2%82%AC"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(PercentEncodingTest, DecodingUndoesEscapesAndKeepsTheRest)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* decoded;
    };
    const Case cases[] = {
        {L"a%40b%3A%2F", L"a@b:/"},
        {L"Gr%C3%BC%c3%9Fe", L"Gr\u00FC\u00DFe"},
        {L"100%", L"100%"},
        {L"%2", L"%2"},
        {L"%zz%20", L"%zz "},
        {L"plain+text", L"plain+text"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecode(c.text), c.decoded) << c.text;
    EXPECT_EQ(PercentDecode(PercentEncode(L"p:/#?@x \u20AC")), L"p:/#?@x \u20AC");
}

}  // namespace
