#include "ddns/HttpAnswer.h"

#include <gtest/gtest.h>

#include "ddns/HttpServiceInformation.h"

namespace {

using namespace http_answer;

TEST(HttpAnswer, TransportOutcomeToStatus)
{
    struct Row {
        uint32_t error;
        int status;
        int result;
    } rows[] = {
        {0, 200, 26},    {0, 202, 26},    {0, 203, 22},    {0, 401, -12},   {0, 408, 6},
        {0, 400, -22},   {0, 404, -22},   {0, 499, -22},   {0, 500, 22},    {0, 302, 22},
        {12002, 0, 6},   {12017, 0, 6},   {8, 0, 2},       {1223, 0, 23},   {12029, 0, 5},
        {12007, 0, 5},   {12164, 0, 5},   {12045, 0, 3},   {12038, 0, 16},  {12170, 0, 16},
        {87, 0, 3},      {12044, 0, 3},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ResultFromTransport(row.error, row.status), row.result)
            << "error " << row.error << " status " << row.status;
}

TEST(HttpAnswer, FindsTheNamedMetaTag)
{
    const std::wstring html =
        L"<html><head><META name=\"other\" content=\"no\">\n"
        L"<meta content=\"good 1.2.3.4\" name=Status>\n"
        L"<meta name=\"salt\" content=\"s4lt\" /></head></html>";
    std::wstring content;
    ASSERT_TRUE(FindMetaContent(html, L"status", content));
    EXPECT_EQ(content, L"good 1.2.3.4");
    ASSERT_TRUE(FindMetaContent(html, L"SALT", content));
    EXPECT_EQ(content, L"s4lt");
    EXPECT_FALSE(FindMetaContent(html, L"sign", content));
    EXPECT_TRUE(content.empty());
}

TEST(HttpAnswer, MetaTagSearchSurvivesBrokenMarkup)
{
    std::wstring content;
    for (const wchar_t* html : {L"<meta", L"<meta name=\"x", L"<meta name=x content=", L"<meta name", L"<meta ",
                                L"<meta name=\"x\" content=\"y\""}) {
        EXPECT_FALSE(FindMetaContent(html, L"x", content)) << testing::PrintToString(std::wstring(html));
    }
    // Long attribute values are cut, not overrun.
    const std::wstring longValue(200, L'v');
    ASSERT_TRUE(FindMetaContent(L"<meta name=x content=\"" + longValue + L"\">", L"x", content));
    EXPECT_EQ(content, std::wstring(49, L'v'));
}

TEST(HttpAnswer, FirstMatchingPatternDecides)
{
    CHttpServiceInformation section;
    EXPECT_EQ(ClassifyAnswer(section, L"anything"), 26);
    section.responses = {{L"good", 26}, {L"nochg", 26}, {L"badauth", -12}, {L"go#d", 13}};
    EXPECT_EQ(ClassifyAnswer(section, L"GOOD 1.2.3.4"), 26);
    EXPECT_EQ(ClassifyAnswer(section, L"badauth"), -12);
    EXPECT_EQ(ClassifyAnswer(section, L"goxd"), 13);
    EXPECT_EQ(ClassifyAnswer(section, L"911"), 22);
    EXPECT_EQ(ClassifyAnswer(section, L""), 22);
}

TEST(HttpAnswer, BasicAuthorization)
{
    EXPECT_EQ(BasicCredentials(L"u", L"p"), L"u:p");
    EXPECT_EQ(BasicCredentials(L"u", L""), L"u");
    EXPECT_EQ(BasicCredentials(L"", L"p"), L"p");
    EXPECT_EQ(BuildBasicAuthorization("Aladdin:open sesame"), L"Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    EXPECT_EQ(BuildBasicAuthorization(""), L"");
}

}  // namespace
