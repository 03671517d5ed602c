/*
 * Checks BuildRequestUrl, which turns a service's dynamic or static parameter list into a request
 * URL plus a display copy with secrets masked. The helpers build the three kinds of parameter the
 * tests use: constants written as given, typed variables whose value the fake source supplies by
 * kind, and typed settings looked up by name. The fixture fills in both URLs and a fixed set of
 * variables. Each test then sets the parameters and the format and reads the resulting URL.
 */
#include "ddns/RequestUrl.h"

#include <gtest/gtest.h>

#include <map>

#include "ddns/RequestValues.h"
#include "tests/ddns/FakeRequestValues.h"
#include "ddns/ServiceDefinition.h"
#include "util/SecretMask.h"

namespace {

using FakeValues = FakeRequestValues;

// named false leaves out kNamed, so only the value is written, as parameter b shows in the format
// test. The default mode kModeMask is what every test uses for parameters not tied to one state.
CParameter Constant(const wchar_t* name, const wchar_t* value, bool named = true,
                    uint32_t mode = CParameter::kModeMask)
{
    CParameter p;
    p.name = name;
    p.value = value;
    p.flags = mode | (named ? CParameter::kNamed : 0);
    return p;
}

CParameter Variable(const wchar_t* name, int kind, bool named = true, uint32_t mode = CParameter::kModeMask)
{
    // A variable starts as an empty constant; its value comes from the value source by kind, not
    // from value.
    CParameter p = Constant(name, L"", named, mode);
    p.flags |= CParameter::kVariable | CParameter::kTyped;
    p.SetKind(kind);
    return p;
}

CParameter Setting(const wchar_t* name)
{
    // A setting is typed as a string but lacks kVariable, and its value is looked up by name in
    // the fake's settings map.
    CParameter p = Constant(name, L"", true);
    p.flags |= CParameter::kTyped;
    p.SetKind(param_kind::kString);
    return p;
}

class RequestUrlTest : public testing::Test {
protected:
    RequestUrlTest()
    {
        service.httpDynamic.url = L"http://update.fictional.test/nic";
        service.httpStatic.url = L"http://update.fictional.test/static";
        // kLogin is present but empty, for the empty-value test. kSign and kTimeGen are absent, so
        // parameters of those kinds find no value.
        values.variables = {{param_kind::kHostName, L"home"},
                            {param_kind::kIpAddress, L"203.0.113.7"},
                            {param_kind::kPassword, L"p@ss word"},
                            {param_kind::kLogin, L""}};
    }
    std::wstring Url(bool dynamic = true, bool online = true)
    {
        return BuildRequestUrl(service, dynamic, online, values).url;
    }
    CServiceDefinition service;
    FakeValues values;
};

TEST_F(RequestUrlTest, FormatsLayOutTheParameters)
{
    // Format 0 writes name=value pairs in a query, 1 writes values as path segments with a
    // trailing slash, and 2 writes a query of bare values. The unknown format 7 gives the same
    // layout as 0, and the unnamed constant b writes only its value.
    service.dynamicParameters = {Variable(L"a", param_kind::kHostName), Constant(L"b", L"x", false)};
    struct Row {
        int format;
        const wchar_t* url;
    } rows[] = {
        {0, L"http://update.fictional.test/nic?a=home&x"},
        {1, L"http://update.fictional.test/nic/home/x/"},
        {2, L"http://update.fictional.test/nic?home&x"},
        {7, L"http://update.fictional.test/nic?a=home&x"},
    };
    for (const Row& row : rows) {
        service.format = row.format;
        EXPECT_EQ(Url(), row.url) << "format " << row.format;
    }
}

TEST_F(RequestUrlTest, NoParameterLeavesTheUrlAsWritten)
{
    service.format = 1;
    // The only parameter has no value, so not even the "?" or "/" of the layout is added.
    service.dynamicParameters = {Variable(L"unknown", param_kind::kSign)};
    EXPECT_EQ(Url(), L"http://update.fictional.test/nic");
}

TEST_F(RequestUrlTest, EmptyValuesAreLeftOutOnlyWhenTheServiceSaysSo)
{
    service.dynamicParameters = {Variable(L"user", param_kind::kLogin), Constant(L"x", L"1")};
    // user's value is empty. With the flag set the whole pair is dropped; without it, "user="
    // stays.
    service.ignoreEmptyParams = true;
    EXPECT_EQ(Url(), L"http://update.fictional.test/nic?x=1");
    service.ignoreEmptyParams = false;
    EXPECT_EQ(Url(), L"http://update.fictional.test/nic?user=&x=1");
}

TEST_F(RequestUrlTest, ModeAndStateChooseTheParameters)
{
    service.dynamicParameters = {Constant(L"on", L"1", true, CParameter::kOnline),
                                 Constant(L"off", L"1", true, CParameter::kOffline)};
    service.staticParameters = {Constant(L"s", L"1")};
    // dynamic picks the parameter list and base URL, and online picks between kOnline and kOffline
    // parameters. The static constant uses the default mode.
    EXPECT_EQ(Url(true, true), L"http://update.fictional.test/nic?on=1");
    EXPECT_EQ(Url(true, false), L"http://update.fictional.test/nic?off=1");
    EXPECT_EQ(Url(false, true), L"http://update.fictional.test/static?s=1");
}

TEST_F(RequestUrlTest, ComputedValuesAreEncodedConstantsAreNot)
{
    values.settings[L"note"] = L"a&b=c/ü";
    CParameter password = Variable(L"pw", param_kind::kPassword);
    service.dynamicParameters = {password, Setting(L"note"), Constant(L"raw", L"a&b=c")};
    // Variable and setting values are percent-encoded as UTF-8 bytes, so ü becomes two escapes. A
    // constant's "&" and "=" pass through raw and split the query.
    EXPECT_EQ(Url(), L"http://update.fictional.test/nic?pw=p%40ss%20word&note=a%26b%3Dc%2F%C3%BC&raw=a&b=c");
}

TEST_F(RequestUrlTest, UnknownSettingOrVariableIsLeftOut)
{
    // Both the setting absent from the map and the variable kind with no value are dropped,
    // leaving only x.
    service.dynamicParameters = {Setting(L"missing"), Variable(L"t", param_kind::kTimeGen), Constant(L"x", L"1")};
    EXPECT_EQ(Url(), L"http://update.fictional.test/nic?x=1");
}

TEST_F(RequestUrlTest, DisplayMasksPasswordsAndSecretSettings)
{
    values.settings[L"apikey"] = L"k3y";
    CParameter password = Variable(L"pw", param_kind::kPassword);
    password.transform = PasswordTransform::Md5;
    // The sent URL carries the Md5-transformed password. The display copy masks it and the apikey
    // setting, while the host name stays readable.
    service.dynamicParameters = {Variable(L"h", param_kind::kHostName), password, Setting(L"apikey")};
    const RequestUrl url = BuildRequestUrl(service, true, true, values);
    EXPECT_NE(url.url.find(L"hashed"), std::wstring::npos);
    EXPECT_EQ(url.display,
              L"http://update.fictional.test/nic?h=home&pw=" + std::wstring(kSecretMask) + L"&apikey=" +
                  std::wstring(kSecretMask));
}

}  // namespace
