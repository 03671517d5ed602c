/*
 * Checks the name and parameter rules of host_rules one function at a time, each call getting
 * fixed input and its exact result compared. None of the cases needs an environment, registry or
 * network. FitDomainTest only supplies two domain lists that its cases share.
 */
#include "ddns/HostRules.h"

#include <gtest/gtest.h>

#include "ddns/Parameter.h"

namespace {

using namespace host_rules;

TEST(HostRules, DomainPartsOfVariables)
{
    // Each row is one input and the three parts expected from it; a second label such as co or NET
    // (in any case) joins the top-level part only when a label stays in front of it, so co.uk
    // gives uk but example.co.uk gives co.uk.
    struct Row {
        const wchar_t* domain;
        const wchar_t* tld;
        const wchar_t* gtld;
        const wchar_t* subdomain;
    } rows[] = {
        {L"example.co.uk", L"co.uk", L"uk", L"example.co"},
        {L"example.com", L"com", L"com", L"example"},
        {L"example.de", L"de", L"de", L"example"},
        {L"localhost", L"", L"", L"localhost"},
        {L"co.uk", L"uk", L"uk", L"co"},
        {L"home.example.NET.br", L"NET.br", L"br", L"home.example.NET"},
        {L"a.b.info", L"info", L"info", L"a.b"},
        {L"a.xyz.de", L"de", L"de", L"a.xyz"},
        // The last label occurs first at the start: no subdomain.
        {L"de.example.de", L"de", L"de", L""},
    };
    // SCOPED_TRACE names the failing domain, since every row runs through the same three checks.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "domain " << testing::PrintToString(std::wstring(row.domain)));
        EXPECT_EQ(Tld(row.domain), row.tld);
        EXPECT_EQ(Gtld(row.domain), row.gtld);
        EXPECT_EQ(Subdomain(row.domain), row.subdomain);
    }
}

TEST(HostRules, FullNameTrimsTheHostNameAndJoinsOnce)
{
    // Trimming drops the spaces, the leading wildcard label and the trailing punctuation, leaving
    // home; joining adds a single dot even when the domain starts with one, and an empty or @ host
    // name yields the bare domain.
    EXPECT_EQ(JoinName(TrimHostName(L" *.home-$? "), L"example.com"), L"home.example.com");
    EXPECT_EQ(JoinName(L"home", L".example.com"), L"home.example.com");
    EXPECT_EQ(JoinName(L"", L"example.com"), L"example.com");
    EXPECT_EQ(JoinName(TrimHostName(L"@"), L"example.com"), L"example.com");
}

TEST(HostRules, CutDomainRemovesTheRepeatedDomainAndItsDot)
{
    // Only a trailing copy of the domain is cut, together with the dot before it; an exact match
    // leaves nothing and an empty domain cuts nothing.
    EXPECT_EQ(CutDomain(L"home.example.com", L"example.com"), L"home");
    EXPECT_EQ(CutDomain(L"home.Example.com", L"example.com"), L"home.Example.com");  // letter case counts
    EXPECT_EQ(CutDomain(L"example.com", L"example.com"), L"");
    EXPECT_EQ(CutDomain(L"home", L""), L"home");
}

class FitDomainTest : public testing::Test {
protected:
    // Three service domains with differing flags; withOwn adds an entry with an empty name, which
    // is what lets an unknown domain stay as the user's own.
    std::vector<CDomain> serviceDomains = {
        {L"dyn.test", true, false},
        {L"both.test", true, true},
        {L"static.test", false, false},
    };
    std::vector<CDomain> withOwn = {
        {L"dyn.test", true, false},
        {L"", true, true},
    };
};

TEST_F(FitDomainTest, KnownDomainDecidesTheMode)
{
    // The match ignores letter case, as STATIC.test finds static.test, yet the result keeps the
    // spelling given; the last two arguments are the default domain and the text put in for an
    // empty host name.
    const DomainFit fit = FitDomain(L"home", L"STATIC.test", serviceDomains, L"dyn.test", L"<none>");
    EXPECT_EQ(fit.hostName, L"home");
    EXPECT_EQ(fit.domain, L"STATIC.test");
    EXPECT_FALSE(fit.ownDomain);
    EXPECT_FALSE(fit.selectable);
    EXPECT_TRUE(fit.dynamicKnown);
    EXPECT_FALSE(fit.dynamic);

    const DomainFit both = FitDomain(L"home", L"both.test", serviceDomains, L"dyn.test", L"<none>");
    EXPECT_TRUE(both.selectable);
    EXPECT_FALSE(both.dynamicKnown);
}

TEST_F(FitDomainTest, UnknownDomainMovesToTheDefaultWithoutOwnDomains)
{
    // gone.test is in no list and serviceDomains has no empty-named entry, so the domain falls
    // back to the default dyn.test while the host name stays.
    const DomainFit fit = FitDomain(L"home", L"gone.test", serviceDomains, L"dyn.test", L"<none>");
    EXPECT_EQ(fit.domain, L"dyn.test");
    EXPECT_EQ(fit.hostName, L"home");
    EXPECT_TRUE(fit.dynamic);
}

TEST_F(FitDomainTest, UnknownDomainStaysAsTheUsersOwn)
{
    const DomainFit fit = FitDomain(L"", L"mine.example", withOwn, L"", L"<none>");
    EXPECT_EQ(fit.domain, L"mine.example");
    EXPECT_EQ(fit.hostName, L"");  // an own domain needs no host name
    EXPECT_TRUE(fit.ownDomain);
    EXPECT_TRUE(fit.selectable);
}

TEST_F(FitDomainTest, EmptyDomainTakesTheHostNameAndEmptyHostNameIsMarked)
{
    // With no domain, a host name that is itself a known domain becomes the domain, and the now
    // empty host name is shown as the marker.
    const DomainFit fit = FitDomain(L"both.test", L"", serviceDomains, L"dyn.test", L"<none>");
    EXPECT_EQ(fit.domain, L"both.test");
    EXPECT_EQ(fit.hostName, L"<none>");

    const DomainFit cut = FitDomain(L"home.dyn.test", L"dyn.test", serviceDomains, L"dyn.test", L"<none>");
    EXPECT_EQ(cut.hostName, L"home");
}

TEST(HostRules, FormatSpanCountsWholeDays)
{
    // Whole days come first, then hours, minutes and seconds in two digits: 3*86400+4*3600+5*60+6
    // = 273906 seconds prints as 3 04:05:06, and 86399 stays on day 0.
    EXPECT_EQ(FormatSpan(0), L"0 00:00:00");
    EXPECT_EQ(FormatSpan(3 * 86400 + 4 * 3600 + 5 * 60 + 6), L"3 04:05:06");
    EXPECT_EQ(FormatSpan(86399), L"0 23:59:59");
}

TEST(HostRules, SecretParameters)
{
    // Variables carry both flags, so only their kind decides: the password kinds are secret, the
    // login kind is not.
    auto variable = [](int kind) {
        CParameter p;
        p.flags = CParameter::kVariable | CParameter::kTyped;
        p.SetKind(kind);
        return p;
    };
    // Typed settings that are not variables are judged by name or label: ApiKey and Access Token
    // mark a secret, Record id does not.
    auto setting = [](const wchar_t* name, const wchar_t* label) {
        CParameter p;
        p.name = name;
        p.label = label;
        p.flags = CParameter::kTyped;
        p.SetKind(param_kind::kString);
        return p;
    };
    EXPECT_TRUE(IsSecretParameter(variable(param_kind::kPassword)));
    EXPECT_TRUE(IsSecretParameter(variable(param_kind::kMd5Password)));
    EXPECT_TRUE(IsSecretParameter(variable(param_kind::kPasswordHash)));
    EXPECT_FALSE(IsSecretParameter(variable(param_kind::kLogin)));
    EXPECT_TRUE(IsSecretParameter(setting(L"ApiKey", L"")));
    EXPECT_TRUE(IsSecretParameter(setting(L"t", L"Access Token")));
    EXPECT_FALSE(IsSecretParameter(setting(L"record", L"Record id")));
    CParameter constant;
    constant.name = L"password";
    constant.value = L"literal";
    EXPECT_FALSE(IsSecretParameter(constant));  // the plug-in's own text
}

}  // namespace
