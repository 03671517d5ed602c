#include "util/SecretMask.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretMask, MaskSecretsReplacesEveryOccurrence)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::initializer_list<std::wstring_view> secrets;
        std::wstring expected;
    };
    const Case cases[] = {
        {"no secrets", L"user=joe&pass=s3cret", {}, L"user=joe&pass=s3cret"},
        {"every occurrence", L"s3cret and s3cret", {L"s3cret"}, L"******** and ********"},
        {"several secrets", L"key=K1 pass=P2", {L"K1", L"P2"}, L"key=******** pass=********"},
        {"empty secret ignored", L"text", {L"", L"x"}, L"te********t"},
        {"longest overlapping secret wins", L"password", {L"pass", L"password"}, L"********"},
        {"secret overlapping the next one", L"abcd", {L"abc", L"bcd"}, L"********d"},
        {"mask is not masked again", L"a*b", {L"*"}, L"a********b"},
        {"case matters", L"Secret", {L"secret"}, L"Secret"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskSecrets(c.text, c.secrets), c.expected) << c.name;
}

TEST(SecretMask, MaskCredentialsHidesHeadersAndUrlPasswords)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::wstring expected;
    };
    const Case cases[] = {
        {"authorization header", L"GET / HTTP/1.1\r\nAuthorization: Basic dXNlcjpwYXNz\r\nHost: x\r\n",
         L"GET / HTTP/1.1\r\nAuthorization: ********\r\nHost: x\r\n"},
        {"proxy header in lower case", L"proxy-authorization: Basic abc", L"proxy-authorization: ********"},
        {"header after a trace prefix", L"[tx] AUTHORIZATION:Bearer x y\nnext", L"[tx] AUTHORIZATION:********\nnext"},
        {"empty header value", L"Authorization:\r\n", L"Authorization:\r\n"},
        {"other headers untouched", L"WWW-Authenticate: Basic realm=\"x\"", L"WWW-Authenticate: Basic realm=\"x\""},
        {"url password", L"http://joe:s3cret@members.example.com/nic/update?h=x",
         L"http://joe:********@members.example.com/nic/update?h=x"},
        {"url password with @", L"ftp://joe:p@ss@host/dir", L"ftp://joe:********@host/dir"},
        {"two urls", L"a https://u:1@h b ftp://v:2@i", L"a https://u:********@h b ftp://v:********@i"},
        {"url without password", L"http://joe@host/", L"http://joe@host/"},
        {"url with empty password", L"http://joe:@host/", L"http://joe:@host/"},
        {"port and @ in the query", L"http://host:8080/p?mail=a@b", L"http://host:8080/p?mail=a@b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskCredentials(c.text), c.expected) << c.name;
}

}  // namespace

TEST(SecretMask, MaskSecretsTakesAListBuiltAtRunTime)
{
    const std::vector<std::wstring> secrets = {L"pass", L"password", L""};
    EXPECT_EQ(MaskSecrets(L"password pass x", secrets), L"******** ******** x");
    EXPECT_EQ(MaskSecrets(L"nothing here", std::vector<std::wstring>{}), L"nothing here");
}
