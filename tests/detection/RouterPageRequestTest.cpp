#include "detection/RouterPageRequest.h"

#include <gtest/gtest.h>

#include <string>

using namespace router_page;

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(RouterPageRequest, HostAndSchemeOfUrls)
{
    struct Case {
        const wchar_t* url;
        const wchar_t* withScheme;
        const wchar_t* host;
    } cases[] = {
        {L"http://192.168.1.1/status", L"http://192.168.1.1/status", L"192.168.1.1"},
        {L"https://router:8443/x", L"https://router:8443/x", L"router"},   // a scheme of its own stays
        {L"192.168.0.1:8080/s.htm", L"http://192.168.0.1:8080/s.htm", L"192.168.0.1"},
        {L"router", L"http://router", L"router"},
        {L"http://u:p@fritz.box?x=1", L"http://u:p@fritz.box?x=1", L"fritz.box"},
        {L"http://a@b:c@host/", L"http://a@b:c@host/", L"host"},
        {L"http://[fe80::1]:81/", L"http://[fe80::1]:81/", L"fe80::1"},
        {L"/status?next=http://x", L"http:///status?next=http://x", L""},
        {L"", L"http://", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithScheme(c.url), c.withScheme) << Narrow(c.url);
        EXPECT_EQ(HostOf(c.url), c.host) << Narrow(c.url);
    }
}

TEST(RouterPageRequest, ComposedUrlNamesThePortOnlyWhenNotEighty)
{
    EXPECT_EQ(PortOf(L"http://192.168.1.1/st.htm"), 80);
    EXPECT_EQ(PortOf(L"10.0.0.1:8080/st.htm"), 8080);
    EXPECT_EQ(PortOf(L"http://u:p@[fe80::1]:81/"), 81);
    EXPECT_EQ(PortOf(L"http://[fe80::1]/"), 80);
    EXPECT_EQ(PortOf(L"http://r:99999/"), 80);
    EXPECT_EQ(PortOf(L"http://r:x/"), 80);
    EXPECT_EQ(ComposeUrl(L"192.168.1.1", 80, L"/st.htm"), L"http://192.168.1.1/st.htm");
    EXPECT_EQ(ComposeUrl(L"10.0.0.1", 8080, L"/st.htm"), L"http://10.0.0.1:8080/st.htm");
    EXPECT_EQ(ComposeUrl(L"r", 80, L"st.htm"), L"http://r/st.htm");
}

TEST(RouterPageRequest, ClearTextCredentialsArePercentEncodedIntoTheUrl)
{
    struct Case {
        const wchar_t* url;
        const wchar_t* login;
        const wchar_t* password;
        const wchar_t* result;
    } cases[] = {
        {L"http://192.168.1.1/s", L"admin", L"secret", L"http://admin:secret@192.168.1.1/s"},
        // Characters that would move the host or end the user part.
        {L"http://192.168.1.1/s", L"a@b", L"p:/#?@x", L"http://a%40b:p%3A%2F%23%3F%40x@192.168.1.1/s"},
        {L"http://r/s", L"\u00fc", L"%20", L"http://%C3%BC:%2520@r/s"},
        // Credentials already in the URL are replaced, not added to.
        {L"http://old:pw@r:81/s", L"u", L"p", L"http://u:p@r:81/s"},
        {L"r/s", L"u", L"p", L"http://u:p@r/s"},
        {L"https://r", L"u", L"p", L"https://u:p@r"},
        // Unchanged unless both are given.
        {L"http://r/s", L"admin", L"", L"http://r/s"},
        {L"http://r/s", L"", L"secret", L"http://r/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearTextUrl(c.url, c.login, c.password), c.result) << Narrow(c.url);
}

TEST(RouterPageRequest, HeaderCarriesModelLinesThenBasicAuthorization)
{
    struct Case {
        const wchar_t* header;
        const wchar_t* login;
        const wchar_t* password;
        const wchar_t* result;
    } cases[] = {
        {L"", L"", L"", L""},
        {L"", L"admin", L"secret", L"Authorization: Basic YWRtaW46c2VjcmV0\r\n\r\n"},
        {L"", L"admin", L"", L"Authorization: Basic YWRtaW4=\r\n\r\n"},
        {L"X-Login: %login\r\nX-Pass: %password", L"u", L"p",
         L"X-Login: u\r\nX-Pass: p\r\nAuthorization: Basic dTpw\r\n\r\n"},
        {L"X-A: 1", L"", L"", L"X-A: 1\r\n"},
        // Line breaks the file already ends with leave no empty line.
        {L"X-A: 1\r\n\r\n", L"", L"", L"X-A: 1\r\n"},
        // Replacement text is not expanded again.
        {L"X: %login %password", L"%password", L"%login", L"X: %password %login\r\n"
                                                            L"Authorization: Basic JXBhc3N3b3JkOiVsb2dpbg==\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestHeader(c.header, c.login, c.password), c.result) << Narrow(c.header);
}

TEST(RouterPageRequest, FinishedCredentialsFillEmptyOnesOnlyWhenRequired)
{
    const Credentials none = FinishCredentials(false, {L"admin", L"pw", true});
    EXPECT_EQ(none.login, L"");
    EXPECT_EQ(none.password, L"");
    EXPECT_FALSE(none.clearText);
    const Credentials blank = FinishCredentials(true, {L"", L"", true});
    EXPECT_EQ(blank.login, L"%20");
    EXPECT_EQ(blank.password, L"%20");
    EXPECT_TRUE(blank.clearText);
    const Credentials typed = FinishCredentials(true, {L"admin", L"pw", false});
    EXPECT_EQ(typed.login, L"admin");
    EXPECT_EQ(typed.password, L"pw");
    EXPECT_FALSE(typed.clearText);
}

}  // namespace
