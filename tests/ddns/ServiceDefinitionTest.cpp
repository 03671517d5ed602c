/*
 * Checks how CServiceDefinition reads a plug-in, and how the helpers it uses split item lists,
 * read numbers and read versions. Each test writes plug-in text, parses it into a CInfFile and
 * passes that to Load together with a program version. It then reads the resulting fields, or the
 * reason GetRejection gives when the load fails. The last test goes through LoadFile, so the
 * definition is read from a real file on disk.
 */
#include "ddns/ServiceDefinition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ddns/InfFile.h"
#include "ddns/PluginVersion.h"

namespace {

constexpr uint64_t kProgram = MakePluginVersion(3, 2, 0, 0);

// The head every test plug-in shares; tests add sections (sections of the
// same name merge, so a test may add keys to [Service] as well).
const std::wstring kHead =
    L"[Version]\nSignature=\"$Windows NT$\"\n"
    L"[Service]\nName=Fictional DNS,Old Fictional\nWebSite=http://www.fictional.test/\n"
    L"Account=http://www.fictional.test/signup\n"
    L"[Domains]\nfictional.test=dynamic\n";
// The smallest request an HTTP service needs; without a Script in [Dynamic], Load fails with
// NoRequest. Keys that follow this text without a new header go into [Dynamic].
const std::wstring kHttpRequest = L"[Dynamic]\nScript=http://update.fictional.test/nic\n";

// Keeps the definition even when Load fails, so tests can still ask it for GetRejection after
// unpacking both members with a structured binding.
struct Loaded {
    bool ok;
    CServiceDefinition definition;
};

Loaded Load(const std::wstring& text, uint64_t program = kProgram)
{
    CInfFile file;
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that yields a
    // value; a parse failure is reported and Load is still tried on what was read.
    EXPECT_TRUE(file.Parse(text));
    Loaded result{false, {}};
    result.ok = result.definition.Load(file, program);
    return result;
}

TEST(ServiceDefinition, ReadsAnHttpPlugin)
{
    // The quoted first Name keeps its comma, and the second Name becomes formerName. %desc% is
    // replaced from [Strings]. "Response=,0" has an empty pattern and is dropped. "fict.test"
    // carries a default mark.
    const auto [ok, d] = Load(
        L"[Version]\nSignature=\"$Windows NT$\"\n"
        L"[Service]\nName=\"Fictional, Inc.\",Old Name\nDescription=%desc%\nWebSite=http://www.fictional.test/\n"
        L"Account=http://www.fictional.test/signup\nCompatibility=3.1.9.9\nTransport=1\nAuthentication=2\n"
        L"Format=1\nMaxHostNames=5\nUseDefaultIP=1\nEnablePort=1\nIgnoreEmptyParams=0\nAdvanced=1\nAppendPort=1\n"
        L"[Dynamic]\nScript=https://update.fictional.test/nic\nMetatag=status\n"
        L"Response=good\nResponse=badauth,2,3\nResponse=,0\nResponse=nohost,1,9\n"
        L"[Static]\nScript=https://update.fictional.test/static\n"
        L"[Domains]\nfictional.test=dynamic\nfict.test=Static,default\n"
        L"[Dynamic-Common]\nhostname=%dnsname\n@=%ipaddr\nsystem=dyndns\n"
        L"[Dynamic-Online]\npass=%password,,sha256\n"
        L"[Dynamic-Offline]\noffline=yes\n"
        L"[Static-Common]\nwildcard=*off|on,boolean\nmx=,cname\n"
        L"[Strings]\ndesc=\"A service, made up\"\nwildcard=Wildcard,Also answer for all names below the host\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.name, L"Fictional, Inc.");
    EXPECT_EQ(d.formerName, L"Old Name");
    EXPECT_EQ(d.description, L"A service, made up");
    EXPECT_EQ(d.webSite, L"http://www.fictional.test/");
    EXPECT_EQ(d.accountPage, L"http://www.fictional.test/signup");
    EXPECT_EQ(d.transport, transport::kHttp);
    EXPECT_EQ(d.authentication, 2);
    EXPECT_EQ(d.format, 1);
    EXPECT_EQ(d.maxHostNames, 5);
    EXPECT_TRUE(d.useDefaultIp);
    EXPECT_TRUE(d.enablePort);
    EXPECT_FALSE(d.ignoreEmptyParams);
    EXPECT_TRUE(d.advanced);
    EXPECT_TRUE(d.appendPort);

    EXPECT_EQ(d.httpDynamic.url, L"https://update.fictional.test/nic");
    EXPECT_EQ(d.httpDynamic.metaTag, L"status");
    // The surviving patterns keep their file order. "good" has no kind and gives 26, the same as
    // ResponseResult(0,-1). "badauth,2,3" gives -12, the same as ResponseResult(2,3).
    ASSERT_EQ(d.httpDynamic.responses.size(), 3u);  // the empty pattern is skipped
    EXPECT_EQ(d.httpDynamic.responses[0].pattern, L"good");
    EXPECT_EQ(d.httpDynamic.responses[0].result, 26);
    EXPECT_EQ(d.httpDynamic.responses[1].result, -12);
    EXPECT_EQ(d.httpDynamic.responses[2].result, 14);
    EXPECT_EQ(d.httpStatic.url, L"https://update.fictional.test/static");
    EXPECT_TRUE(d.wsDynamic.server.empty());

    ASSERT_EQ(d.domains.size(), 2u);
    EXPECT_EQ(d.domains[1].name, L"fict.test");
    EXPECT_FALSE(d.domains[1].dynamic);
    // fict.test is the default because of its mark, even though it comes second. "Static" matches
    // the static mode without regard to case, so the domain is not dynamic.
    EXPECT_EQ(d.defaultDomain, L"fict.test");

    ASSERT_EQ(d.dynamicParameters.size(), 5u);
    const CParameter& host = d.dynamicParameters[0];
    EXPECT_EQ(host.name, L"hostname");
    EXPECT_EQ(host.GetKind(), param_kind::kDnsName);
    EXPECT_EQ(host.flags, 0x3u | 0x4 | 0x8 | 0x10 | (5u << 5));
    const CParameter& address = d.dynamicParameters[1];
    // The "@" key gives an unnamed parameter. Here %ipaddr reads as kAddressAndPort, while in
    // ScriptSections, where EnablePort is not set, the same value reads as kIpAddress.
    EXPECT_EQ(address.name, L"");
    EXPECT_FALSE(address.IsNamed());
    EXPECT_EQ(address.GetKind(), param_kind::kAddressAndPort);
    const CParameter& constant = d.dynamicParameters[2];
    EXPECT_EQ(constant.value, L"dyndns");
    // A plain value that is not a variable has only these flag bits; it lacks the 0x4, 0x8 and
    // shifted bits that the hostname variable carries.
    EXPECT_EQ(constant.flags, 0x3u | 0x10);
    const CParameter& pass = d.dynamicParameters[3];
    // Keys from [Dynamic-Online] and [Dynamic-Offline] follow the [Dynamic-Common] keys in that
    // order, and each takes the mode of its section.
    EXPECT_EQ(pass.GetMode(), CParameter::kOnline);
    EXPECT_EQ(pass.transform, PasswordTransform::Sha256);
    EXPECT_EQ(d.dynamicParameters[4].GetMode(), CParameter::kOffline);

    ASSERT_EQ(d.staticParameters.size(), 2u);
    const CParameter& wildcard = d.staticParameters[0];
    // The ",boolean" type makes this entry a setting. Its items split at '|', and '*' marks the
    // chosen item. Label and description come from the [Strings] entry with the same key, split at
    // its first comma.
    EXPECT_TRUE(wildcard.IsSetting());
    EXPECT_EQ(wildcard.GetKind(), param_kind::kBoolean);
    EXPECT_EQ(wildcard.items, (std::vector<std::wstring>{L"off", L"on"}));
    EXPECT_EQ(wildcard.value, L"off");
    EXPECT_EQ(wildcard.label, L"Wildcard");
    EXPECT_EQ(wildcard.description, L"Also answer for all names below the host");
    // An empty value still takes its type. With no [Strings] entry, the label stays empty.
    EXPECT_EQ(d.staticParameters[1].GetKind(), param_kind::kCname);
    EXPECT_TRUE(d.staticParameters[1].label.empty());
}

TEST(ServiceDefinition, DefaultsAndReplacedValues)
{
    const auto [ok, d] = Load(kHead + kHttpRequest);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.transport, transport::kHttp);
    EXPECT_EQ(d.authentication, 1);
    EXPECT_EQ(d.format, 0);
    // When MaxHostNames is absent the value is -1, not 0.
    EXPECT_EQ(d.maxHostNames, -1);
    EXPECT_FALSE(d.useDefaultIp);
    EXPECT_FALSE(d.enablePort);
    EXPECT_TRUE(d.ignoreEmptyParams);
    EXPECT_FALSE(d.advanced);
    EXPECT_TRUE(d.description.empty());
    EXPECT_TRUE(d.httpStatic.url.empty()) << "an unusable section leaves its mode without a request";

    // Out-of-range or non-numeric Transport falls back to HTTP, and Authentication outside the
    // accepted values falls back to 1, while 0 is kept. The second [Service] header merges with
    // the one in kHead, so these lines add keys to it.
    struct Case {
        const wchar_t* lines;
        int transport, authentication;
        bool ignoreEmpty;
    } cases[] = {
        {L"Transport=3\nAuthentication=7\n", transport::kHttp, 1, true},
        {L"Transport=0\nAuthentication=-1\n", transport::kHttp, 1, true},
        {L"Transport=abc\nAuthentication=0\n", transport::kHttp, 0, true},
        // An empty value counts as absent, not as 0.
        {L"Authentication=\nIgnoreEmptyParams=\n", transport::kHttp, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.lines));
        const auto [loaded, def] = Load(kHead + kHttpRequest + L"[Service]\n" + c.lines);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(def.transport, c.transport);
        EXPECT_EQ(def.authentication, c.authentication);
        EXPECT_EQ(def.ignoreEmptyParams, c.ignoreEmpty);
    }
}

TEST(ServiceDefinition, RejectsIncompleteFiles)
{
    using R = CServiceDefinition::Rejection;
    const std::wstring web = L"WebSite=http://w.test/\n", account = L"Account=http://w.test/a\n";
    const std::wstring domains = L"[Domains]\nw.test=dynamic\n";
    // A script service (Transport=2) with a server and a step but no Port; each port case appends
    // its own Port line to [Dynamic].
    const std::wstring tcp = kHead + L"[Service]\nTransport=2\n[Dynamic]\nServer=s\nScript=a\n";
    // Compatibility must hold four numbers, and text after the fourth is ignored. A file without
    // the key is accepted. Domains whose only mode is unknown count as none. A port outside 0 to
    // 65535 rejects the whole file, even in a [Static] section that has no steps.
    struct Case {
        const char* name;
        std::wstring text;
        R why;
    } cases[] = {
        {"NoName", L"[Service]\n" + web + account + domains + kHttpRequest, R::NoName},
        {"EmptyName", L"[Service]\nName=,Former\n" + web + account + domains + kHttpRequest, R::NoName},
        {"NoWebSite", L"[Service]\nName=N\n" + account + domains + kHttpRequest, R::NoWebSite},
        {"NoAccount", L"[Service]\nName=N\n" + web + domains + kHttpRequest, R::NoAccount},
        {"NoDomains", L"[Service]\nName=N\n" + web + account + kHttpRequest, R::NoDomain},
        {"OnlyUnknownModes", L"[Service]\nName=N\n" + web + account + L"[Domains]\nw.test=any\n" + kHttpRequest,
         R::NoDomain},
        {"NoScript", kHead + L"[Dynamic]\nMetatag=x\n", R::NoRequest},
        {"TwoNumberVersion", kHead + kHttpRequest + L"[Service]\nCompatibility=3.2\n", R::Incompatible},
        {"EmptyVersion", kHead + kHttpRequest + L"[Service]\nCompatibility=\n", R::Incompatible},
        {"NewerProgram", kHead + kHttpRequest + L"[Service]\nCompatibility=3.2.0.1\n", R::Incompatible},
        {"Accepted", kHead + kHttpRequest + L"[Service]\nCompatibility=3.2.0.0 beta\n", R::None},
        {"AcceptedWithoutVersion", kHead + kHttpRequest, R::None},
        // A port is never cut to another one; 0 (no port) only makes the
        // section unusable.
        {"PortAboveRange", tcp + L"Port=70000\n", R::BadPort},
        {"NegativePort", tcp + L"Port=-1\n", R::BadPort},
        {"BadPortInAnUnusedSection", tcp + L"Port=1\n[Static]\nServer=s\nPort=65536\n", R::BadPort},
        {"HighestPort", tcp + L"Port=65535\n", R::None},
        {"NoPortInTheOtherSection", tcp + L"Port=1\n[Static]\nServer=s\nPort=0\nScript=a\n", R::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ok, d] = Load(c.text);
        // Load succeeds exactly when no rejection is recorded.
        EXPECT_EQ(ok, c.why == R::None);
        EXPECT_EQ(d.GetRejection(), c.why);
    }
}

TEST(ServiceDefinition, Domains)
{
    // Modes and the "*owndomain" key are matched without regard to case. Own domain is stored once
    // and keeps defaultDomain empty. Without a mark, the first usable domain is the default; with
    // several marks, the last wins. Entries with no mode, no name or no '=' are skipped.
    struct Case {
        const char* name;
        const wchar_t* lines;
        size_t count;
        bool ownDomain;
        const wchar_t* defaultDomain;
    } cases[] = {
        {"OwnDomainOnly", L"*owndomain=both\n", 1, true, L""},
        {"OwnDomainOnce", L"*OwnDomain=both\n*owndomain=static\n", 1, true, L""},
        {"CapitalMode", L"a.test=Dynamic\nb.test=any\n", 1, false, L"a.test"},
        {"FirstIsDefault", L"a.test=static\nb.test=both\n", 2, false, L"a.test"},
        {"LaterDefaultWins", L"a.test=static,default\nb.test=both,DEFAULT\nc.test=both\n", 3, false, L"b.test"},
        {"OwnDomainKeepsDefaultEmpty", L"a.test=static\n*owndomain=both\n", 2, true, L""},
        {"EmptyModeSkipped", L"a.test=\nb.test\n=dynamic\nc.test=both\n", 1, false, L"c.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ok, d] = Load(L"[Service]\nName=N\nWebSite=w\nAccount=a\n[Domains]\n" + std::wstring(c.lines) +
                                  kHttpRequest);
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.domains.size(), c.count);
        EXPECT_EQ(d.ownDomain, c.ownDomain);
        EXPECT_EQ(d.defaultDomain, c.defaultDomain);
    }
    // The own-domain entry is stored with an empty name and is dynamic and selectable. Beside it,
    // the listed static domain is neither dynamic nor selectable.
    const auto [ok, d] = Load(L"[Service]\nName=N\nWebSite=w\nAccount=a\n[Domains]\n*owndomain=both\nx.test=static\n" +
                              kHttpRequest);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.domains[0].name, L"");
    EXPECT_TRUE(d.domains[0].dynamic);
    EXPECT_TRUE(d.domains[0].selectable);
    EXPECT_FALSE(d.domains[1].dynamic);
    EXPECT_FALSE(d.domains[1].selectable);
}

TEST(ServiceDefinition, ResponseResults)
{
    // Each case is a kind and a code, with -1 meaning no code. With a code, kinds 0 and 1 give the
    // code's result and kind 2 gives its negative, for example (0,3) gives 12 and (2,3) gives -12.
    // Kind 1 with code 0 gives 26, and unknown kinds map as listed, for example 5 gives 11.
    struct Case {
        int kind, code, result;
    } cases[] = {
        {0, -1, 26}, {1, -1, 22}, {2, -1, -7},  // without a code
        {0, 3, 12},  {1, 3, 12},  {2, 3, -12},  // with a code
        {1, 0, 26},  {0, 16, 21}, {0, 17, 22}, {2, 99, -22}, {5, -1, 11}, {-4, -1, 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CServiceDefinition::ResponseResult(c.kind, c.code), c.result) << c.kind << "," << c.code;

    // An empty code field is no code: the failure stays a failure.
    const auto [ok, d] = Load(kHead + kHttpRequest + L"Response=fail,1,\nResponse=hold,2,\"\"\n");
    ASSERT_TRUE(ok);
    ASSERT_EQ(d.httpDynamic.responses.size(), 2u);
    EXPECT_EQ(d.httpDynamic.responses[0].result, 22);
    EXPECT_EQ(d.httpDynamic.responses[1].result, -7);
}

TEST(ServiceDefinition, ScriptSections)
{
    // Transport=2 selects the script transport, and AppendPort is then not read.
    const std::wstring head = kHead + L"[Service]\nTransport=2\nAppendPort=1\n";
    {
        // The steps are: HELLO with no kind; an all-empty step, which is dropped; a challenge; and
        // SET with an empty reply. When no step is a result, the first becomes one. A last plain
        // step without an expected reply becomes send-only. Port=0 leaves [Static] unusable
        // without rejecting the file.
        const auto [ok, d] = Load(head +
                                  L"[Dynamic]\nServer=upd.fictional.test\nPort=7000\n"
                                  L"Script=\"HELLO\",OK\nScript=,,\nScript=,,2\nScript=\"SET %ipaddr<cr>\",\n"
                                  L"[Static]\nServer=upd.fictional.test\nPort=0\nScript=x,y,1\n"
                                  L"[Dynamic-Common]\na=%ipaddr\n");
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.transport, transport::kScript);
        EXPECT_FALSE(d.appendPort) << "read for HTTP services only";
        EXPECT_EQ(d.dynamicParameters[0].GetKind(), param_kind::kIpAddress);
        EXPECT_EQ(d.wsDynamic.server, L"upd.fictional.test");
        EXPECT_EQ(d.wsDynamic.port, 7000);
        ASSERT_EQ(d.wsDynamic.steps.size(), 3u);  // the empty plain step goes
        EXPECT_EQ(d.wsDynamic.steps[0].kind, script_step::kResult) << "no result step: the first one is";
        EXPECT_EQ(d.wsDynamic.steps[0].expected, L"OK");
        EXPECT_EQ(d.wsDynamic.steps[1].kind, script_step::kChallenge);
        EXPECT_EQ(d.wsDynamic.steps[2].text, L"SET %ipaddr<cr>");
        EXPECT_EQ(d.wsDynamic.steps[2].kind, script_step::kSendOnly) << "a last plain step without reply";
        EXPECT_TRUE(d.httpDynamic.url.empty());
    }
    {
        // A result step is given, so the first step stays plain. The last step expects reply "f",
        // so it stays plain rather than becoming send-only.
        const auto [ok, d] = Load(head + L"[Dynamic]\nServer=s\nPort=1\nScript=a,b\nScript=c,d,1\nScript=e,f\n");
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.wsDynamic.steps[0].kind, script_step::kPlain);
        EXPECT_EQ(d.wsDynamic.steps[2].kind, script_step::kPlain) << "it expects a reply";
    }
    // Without a server, without a port, or with only empty steps, the [Dynamic] section has no
    // request, and since it is the only mode the file is rejected with NoRequest.
    struct Case {
        const char* name;
        const wchar_t* section;
    } unusable[] = {
        {"NoServer", L"[Dynamic]\nPort=1\nScript=a\n"},
        {"NoPort", L"[Dynamic]\nServer=s\nScript=a\n"},
        {"NoSteps", L"[Dynamic]\nServer=s\nPort=1\nScript=,\n"},
    };
    for (const Case& c : unusable) {
        SCOPED_TRACE(c.name);
        const auto [ok, d] = Load(head + c.section);
        EXPECT_FALSE(ok);
        EXPECT_EQ(d.GetRejection(), CServiceDefinition::Rejection::NoRequest);
    }
}

TEST(ServiceDefinition, Parameters)
{
    const auto [ok, d] = Load(kHead + kHttpRequest +
                              L"[Dynamic-Common]\n"
                              L"@@host=%hostname\n"         // 0: bare value, variable
                              L"long=%HostNameAndMore\n"     // 1: prefix match
                              L"odd=%nothing\n"              // 2: constant
                              L"salt=%salt\n"                // 3: same kind as challenge
                              L"p1=%password,,gnudip\n"      // 4
                              L"p2=%password,,rot13\n"       // 5: unknown transform
                              L"typed=%hostname,string\n"    // 6: a setting, not a variable
                              L"choice=a|*b|c,list\n"        // 7
                              L"one=onlyone,LIST\n"          // dropped
                              L"n1=x12,number\n"             // 8
                              L"n2=12x,number\n"             // 9
                              L"bad=1,float\n"               // 10: constant
                              L"plain=%%port\n");            // 11: "%%" is one "%" in the file
    ASSERT_TRUE(ok);
    const auto& p = d.dynamicParameters;
    // Thirteen keys but twelve parameters, because a list with a single item is dropped.
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p[0].name, L"host");
    EXPECT_FALSE(p[0].IsNamed());
    EXPECT_EQ(p[0].GetKind(), param_kind::kHostName);
    EXPECT_EQ(p[1].GetKind(), param_kind::kHostName);
    EXPECT_FALSE(p[2].IsTyped());
    // An unknown variable name keeps the whole value, "%" included, as a constant.
    EXPECT_EQ(p[2].value, L"%nothing");
    EXPECT_EQ(p[3].GetKind(), param_kind::kChallenge);
    EXPECT_EQ(p[4].transform, PasswordTransform::GnuDip);
    // The unknown transform falls back to Md5. A typed setting gets Plain even though its value
    // names a variable.
    EXPECT_EQ(p[5].transform, PasswordTransform::Md5);
    EXPECT_EQ(p[6].transform, PasswordTransform::Plain);
    EXPECT_TRUE(p[6].IsSetting());
    EXPECT_EQ(p[6].GetKind(), param_kind::kString);
    EXPECT_EQ(p[7].items, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(p[7].value, L"b");
    // A number whose text does not start with digits becomes "0"; "12x" starts with digits and is
    // kept as written.
    EXPECT_EQ(p[8].value, L"0");
    EXPECT_EQ(p[9].value, L"12x");
    EXPECT_FALSE(p[10].IsTyped());
    EXPECT_EQ(p[10].value, L"1");
    EXPECT_EQ(p[11].GetKind(), param_kind::kPort);
}

TEST(Parameter, SplitsItems)
{
    struct Case {
        const wchar_t* value;
        std::vector<std::wstring> items;
        const wchar_t* chosen;
    } cases[] = {
        {L"yes|no", {L"yes", L"no"}, L"yes"},
        {L" *a | b  |*c|", {L"a", L"b", L"c"}, L"c"},  // the last mark wins
        {L"x||y", {L"x", L"y"}, L"x"},
        {L"*\t*z|w", {L"z", L"w"}, L"z"},
    };
    for (const Case& c : cases) {
        CParameter p;
        p.value = c.value;
        p.SplitItems();
        EXPECT_EQ(p.items, c.items);
        EXPECT_EQ(p.value, c.chosen);
    }
}

TEST(Parameter, LeadingIntegers)
{
    // ReadLeadingInt skips leading spaces and takes one sign. It stops at the first non-digit,
    // gives 0 when no digit comes first, and clamps to the 32-bit range, as the last two cases
    // show.
    EXPECT_EQ(ReadLeadingInt(L"  -42abc"), -42);
    EXPECT_EQ(ReadLeadingInt(L"+7"), 7);
    EXPECT_EQ(ReadLeadingInt(L"x12"), 0);
    EXPECT_EQ(ReadLeadingInt(L"99999999999"), INT32_MAX);
    EXPECT_EQ(ReadLeadingInt(L"-99999999999"), INT32_MIN);
}

TEST(PluginVersion, Parses)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        uint64_t version;
    } cases[] = {
        {L"1.2.3.4", true, 0x0001000200030004},
        {L" 1. 2. +3.4 and more", true, 0x0001000200030004},
        {L"1.70000.3.4", true, 0x0001117000030004},  // only 16 bits of the second number
        {L"-1.0.0.0", true, 0xFFFF000000000000},
        {L"1.2.3", false, 0},
        {L"1.2.3.", false, 0},
        {L"1 .2.3.4", false, 0},
        {L"", false, 0},
        {L"a.b.c.d", false, 0},
    };
    for (const Case& c : cases) {
        uint64_t v = 0;
        EXPECT_EQ(ParsePluginVersion(c.text, v), c.ok) << std::wstring(c.text).size();
        // v is compared only on success, because a failed parse may leave v in any state.
        if (c.ok)
            EXPECT_EQ(v, c.version);
    }
}

TEST(ServiceDefinition, LoadsFromDisk)
{
    const auto path = std::filesystem::temp_directory_path() / "qx-fictional.dns";
    {
        std::ofstream out(path, std::ios::binary);
        // CRLF line ends written in binary mode reach the parser unchanged. This file has no
        // [Version] and only a [Static] request, which is enough for Load to accept it.
        out << "[Service]\r\nName=Disk DNS\r\nWebSite=w\r\nAccount=a\r\n[Domains]\r\nd.test=both\r\n"
               "[Static]\r\nScript=http://s.test/\r\n";
    }
    CServiceDefinition d;
    EXPECT_TRUE(d.LoadFile(path, kProgram));
    // fileName holds only the file's name, without the temp directory.
    EXPECT_EQ(d.fileName, L"qx-fictional.dns");
    EXPECT_EQ(d.name, L"Disk DNS");
    std::filesystem::remove(path);
    // After the file is removed, LoadFile fails and records CannotOpen.
    EXPECT_FALSE(d.LoadFile(path, kProgram));
    EXPECT_EQ(d.GetRejection(), CServiceDefinition::Rejection::CannotOpen);
}

}  // namespace
