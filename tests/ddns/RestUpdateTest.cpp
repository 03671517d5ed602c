// REST plug-ins: reading their request sections, filling the placeholders
// of their requests, the lookups before the update, and classifying their
// answers; the transport is a fake that records each request.
#include "ddns/RestUpdate.h"

#include <gtest/gtest.h>

#include <deque>

#include "ddns/InfFile.h"
#include "ddns/PluginVersion.h"
#include "ddns/RestTransport.h"
#include "ddns/ServiceDefinition.h"
#include "tests/ddns/FakeRequestValues.h"

namespace {

// Common start of every plug-in text in these tests. The second [Service] section in kVersion2 is
// still read, as formatVersion 2 in the first test shows.
const std::wstring kHead =
    L"[Version]\nSignature=\"$Windows NT$\"\n"
    L"[Service]\nName=Fictional REST\nWebSite=https://www.fictional.test/\n"
    L"Account=https://www.fictional.test/signup\nAuthentication=0\n"
    L"[Domains]\nexample.org=dynamic\n";
// With FormatVersion=2 a Request section becomes a REST request; without it, the same [Dynamic]
// section gives NoRequest.
const std::wstring kVersion2 = L"[Service]\nFormatVersion=2\n";

// A zone lookup, a record lookup, then a PUT of a JSON body.
const std::wstring kCloudLike =
    kHead + kVersion2 +
    L"[Dynamic]\nRequest=https://api.fictional.test/zones/{zone}/records/{record}\nMethod=put\n"
    L"Header=\"Authorization: Bearer {password}\"\n"
    L"Body=\"{\"\"type\"\":\"\"A\"\",\"\"name\"\":\"\"{dnsname}\"\",\"\"content\"\":\"\"{ipaddr}\"\",\"\"ttl\"\":{ttl}}\"\n"
    L"Lookup=Zone\nLookup=Record\n"
    L"Status=401,2,3\nJson=success,true,0\nJson=errors[0].code,81053,2,9\nResponse=rate,1,13\n"
    L"[Zone]\nRequest=https://api.fictional.test/zones?name={domain}\n"
    L"Header=\"Authorization: Bearer {password}\"\nValue=zone,result[0].id\nStatus=403,2,3\n"
    L"[Record]\nRequest=https://api.fictional.test/zones/{zone}/records?type=A&name={dnsname}\n"
    L"Header=\"Authorization: Bearer {password}\"\nValue=record,\"result[type=A,name={dnsname}].id\"\n"
    L"[Dynamic-Common]\nttl=300\n";

struct Loaded {
    bool ok;
    CServiceDefinition definition;
};

// Loads with plug-in version 1.0.0.1. A parse failure is recorded as a test failure, but Load
// still runs so the rejection can be checked.
Loaded Load(const std::wstring& text)
{
    CInfFile file;
    EXPECT_TRUE(file.Parse(text));
    Loaded result{false, {}};
    result.ok = result.definition.Load(file, MakePluginVersion(1, 0, 0, 1));
    return result;
}

class FakeTransport : public IRestTransport {
public:
    std::vector<CRestCall> calls;
    std::vector<bool> updates;
    std::deque<CRestAnswer> answers;
    // Records each call and whether it was the update rather than a lookup, then answers from the
    // queue in order. Once the queue is empty it returns transport error 12029 with status 0,
    // which Classify turns into 5.
    CRestAnswer Send(const CRestCall& call, bool update) override
    {
        calls.push_back(call);
        updates.push_back(update);
        if (answers.empty())
            return {12029, 0, {}};
        CRestAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RestUpdateTest : public testing::Test {
protected:
    RestUpdateTest()
    {
        // The password holds a double quote to show how it is escaped in a JSON body and left raw
        // in a header.
        values.variables = {{param_kind::kPassword, L"tok\"en"},
                            {param_kind::kDnsName, L"home.example.org"},
                            {param_kind::kDomain, L"example.org"},
                            {param_kind::kIpAddress, L"81.2.3.4"}};
    }

    int Run(const CServiceDefinition& definition)
    {
        // Each call builds a fresh update for the dynamic request in the online state. It shares
        // the fixture's transport, so recorded calls pile up unless a test clears them.
        CRestUpdate update(definition, true, true, values, transport);
        return update.Run();
    }

    FakeRequestValues values;
    FakeTransport transport;
};

TEST(RestDefinition, ReadsRequestLookupsAndRulesInFileOrder)
{
    const auto [ok, d] = Load(kCloudLike);
    ASSERT_TRUE(ok) << static_cast<int>(d.GetRejection()) << " " << testing::PrintToString(d.GetProblem());
    const CHttpServiceInformation& info = d.httpDynamic;
    EXPECT_TRUE(info.rest);
    EXPECT_EQ(d.formatVersion, 2);
    // Method is stored upper-cased, and a lookup with no Method line defaults to GET.
    EXPECT_EQ(info.request.method, L"PUT");
    EXPECT_EQ(info.request.headers, std::vector<std::wstring>{L"Authorization: Bearer {password}"});
    // Inside a quoted value, a doubled quote stands for one quote.
    EXPECT_EQ(info.request.body,
              L"{\"type\":\"A\",\"name\":\"{dnsname}\",\"content\":\"{ipaddr}\",\"ttl\":{ttl}}");
    ASSERT_EQ(info.lookups.size(), 2u);
    EXPECT_EQ(info.lookups[0].request.method, L"GET");
    EXPECT_EQ(info.lookups[1].values[0].path, L"result[type=A,name={dnsname}].id");
    // A Value line carries no result number, so a missing value defaults to -14.
    EXPECT_EQ(info.lookups[1].values[0].missingResult, -14);
    ASSERT_EQ(info.rules.size(), 4u);
    EXPECT_EQ(info.rules[0].kind, CAnswerRule::Kind::Status);
    // The numbers after each rule's pattern become one result code: Status=401,2,3 gives -12, and
    // the Response line becomes a Text rule with 13.
    EXPECT_EQ(info.rules[0].result, -12);
    EXPECT_EQ(info.rules[1].kind, CAnswerRule::Kind::Json);
    EXPECT_EQ(info.rules[2].result, -14);
    EXPECT_EQ(info.rules[3].kind, CAnswerRule::Kind::Text);
    EXPECT_EQ(info.rules[3].result, 13);
}

TEST(RestDefinition, RefusesWhatItCannotSendRight)
{
    // Each row refuses one thing: a newer format; no format version; an unknown method; a header
    // with no colon or a space in its name; a letter in a status pattern; an xml body type; a
    // lookup section that is missing or has no Value; a placeholder nothing supplies; a lookup
    // using a later lookup's value; and five lookups.
    const std::wstring request = L"[Dynamic]\nRequest=https://api.fictional.test/r\n";
    struct Row {
        std::wstring text;
        CServiceDefinition::Rejection rejection;
        const wchar_t* problem;
    } rows[] = {
        {kHead + L"[Service]\nFormatVersion=3\n" + request, CServiceDefinition::Rejection::NewerFormat,
         L"plug-in format 3"},
        // Without the format version a REST section is not a request at all.
        {kHead + request, CServiceDefinition::Rejection::NoRequest, L""},
        {kHead + kVersion2 + request + L"Method=TRACE\n", CServiceDefinition::Rejection::BadRequest, L"TRACE"},
        {kHead + kVersion2 + request + L"Header=\"No colon\"\n", CServiceDefinition::Rejection::BadRequest,
         L"Header"},
        {kHead + kVersion2 + request + L"Header=\"Bad name: x\"\n", CServiceDefinition::Rejection::BadRequest,
         L"Header"},
        {kHead + kVersion2 + request + L"Status=2x0\n", CServiceDefinition::Rejection::BadRequest, L"Status"},
        {kHead + kVersion2 + request + L"Body=\"x\",xml\n", CServiceDefinition::Rejection::BadRequest, L"xml"},
        {kHead + kVersion2 + request + L"Lookup=Missing\n", CServiceDefinition::Rejection::BadRequest, L"Missing"},
        {kHead + kVersion2 + request + L"Lookup=L\n[L]\nRequest=https://a.test/\n",
         CServiceDefinition::Rejection::BadRequest, L"Value"},
        {kHead + kVersion2 + L"[Dynamic]\nRequest=https://api.fictional.test/{recordid}\n",
         CServiceDefinition::Rejection::BadRequest, L"{recordid}"},
        // A lookup may only use the values of the lookups before it.
        {kHead + kVersion2 + request + L"Lookup=A\nLookup=B\n[A]\nRequest=https://a.test/{b}\nValue=a,x\n"
                                       L"[B]\nRequest=https://a.test/{a}\nValue=b,y\n",
         CServiceDefinition::Rejection::BadRequest, L"{b}"},
        {kHead + kVersion2 + request + L"Lookup=L\nLookup=L\nLookup=L\nLookup=L\nLookup=L\n"
                                       L"[L]\nRequest=https://a.test/\nValue=v,x\n",
         CServiceDefinition::Rejection::BadRequest, L"lookups"},
    };
    for (const Row& row : rows) {
        const auto [ok, d] = Load(row.text);
        EXPECT_FALSE(ok) << testing::PrintToString(row.text);
        EXPECT_EQ(d.GetRejection(), row.rejection) << testing::PrintToString(row.text);
        // Only a fragment of the problem is checked, and the empty fragment in the NoRequest row
        // matches any problem text.
        EXPECT_NE(d.GetProblem().find(row.problem), std::wstring::npos)
            << testing::PrintToString(d.GetProblem()) << " for " << testing::PrintToString(row.text);
    }
}

TEST(RestDefinition, PlainFilesOfTheNewVersionReadAsBefore)
{
    // A classic Script entry with % placeholders stays a plain URL service, whether or not
    // FormatVersion=2 is present.
    const std::wstring plain = L"[Dynamic]\nScript=http://u.test/nic\nResponse=good\n[Dynamic-Common]\nh=%dnsname\n";
    const auto [oldOk, old] = Load(kHead + plain);
    const auto [newOk, fresh] = Load(kHead + kVersion2 + plain);
    ASSERT_TRUE(oldOk);
    ASSERT_TRUE(newOk);
    for (const CServiceDefinition* d : {&old, &fresh}) {
        EXPECT_FALSE(d->httpDynamic.rest);
        EXPECT_EQ(d->httpDynamic.url, L"http://u.test/nic");
        EXPECT_EQ(d->httpDynamic.responses.size(), 1u);
    }
}

TEST_F(RestUpdateTest, LooksUpIdentifiersThenSendsTheUpdate)
{
    const auto [ok, d] = Load(kCloudLike);
    ASSERT_TRUE(ok);
    // The identifiers come from outside: whatever they hold stays one path segment.
    transport.answers = {{0, 200, R"({"result":[{"id":"z/1"}]})"},
                         {0, 200, R"({"result":[{"type":"AAAA","name":"home.example.org","id":"no"},)"
                          R"({"type":"A","name":"homeXexample.org","id":"no"},)"
                          R"({"type":"A","name":"home.example.org","id":"r 2?x"}]})"},
                         {0, 200, R"({"success":true})"}};
    EXPECT_EQ(Run(d), 26);
    ASSERT_EQ(transport.calls.size(), 3u);
    EXPECT_EQ(transport.updates, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(transport.calls[0].method, L"GET");
    EXPECT_EQ(transport.calls[0].url, L"https://api.fictional.test/zones?name=example.org");
    EXPECT_EQ(transport.calls[0].headers, L"Authorization: Bearer tok\"en\r\n");
    EXPECT_TRUE(transport.calls[0].body.empty());
    // The zone id z/1 is percent-encoded as one path segment; the query placeholders keep their
    // plain values.
    EXPECT_EQ(transport.calls[1].url, L"https://api.fictional.test/zones/z%2F1/records?type=A&name=home.example.org");
    const CRestCall& put = transport.calls[2];
    EXPECT_EQ(put.method, L"PUT");
    // The record filter skips the AAAA entry and the entry whose name differs by one character. It
    // takes "r 2?x", whose space and "?" are escaped.
    EXPECT_EQ(put.url, L"https://api.fictional.test/zones/z%2F1/records/r%202%3Fx");
    // A JSON body adds its Content-Type after the plug-in's own headers. The quote in the token is
    // sent as is.
    EXPECT_EQ(put.headers, L"Authorization: Bearer tok\"en\r\nContent-Type: application/json\r\n");
    // {ttl} takes its value from the ttl entry in [Dynamic-Common].
    EXPECT_EQ(put.body, R"({"type":"A","name":"home.example.org","content":"81.2.3.4","ttl":300})");
    // The token never reaches what is shown in debug lines.
    for (const CRestCall& call : transport.calls) {
        EXPECT_EQ(call.headersDisplay.find(L"tok"), std::wstring::npos);
        EXPECT_EQ(call.urlDisplay.find(L"tok"), std::wstring::npos);
    }
}

TEST_F(RestUpdateTest, ValuesCannotChangeTheShapeOfARequest)
{
    const auto [ok, d] = Load(kHead + kVersion2 +
                              L"[Dynamic]\nRequest=https://api.fictional.test/h/{dnsname}\nMethod=POST\n"
                              L"Header=\"X-Key: {password}\"\nBody=\"{\"\"ip\"\":\"\"{ipaddr}\"\",\"\"key\"\":\"\"{password}\"\"}\"\n"
                              L"[Static]\nRequest=https://api.fictional.test/f\nMethod=POST\nBody=\"k={password}&h={dnsname}\",form\n");
    ASSERT_TRUE(ok) << testing::PrintToString(d.GetProblem());
    // A password that tries to close the JSON string and add a key stays escaped inside the key's
    // value.
    values.variables[param_kind::kPassword] = L"a\",\"admin\":true,\"b\":\"";
    transport.answers = {{0, 204, ""}};
    EXPECT_EQ(Run(d), 26);  // 204 without content rules: done
    ASSERT_EQ(transport.calls.size(), 1u);
    EXPECT_EQ(transport.calls[0].body, R"({"ip":"81.2.3.4","key":"a\",\"admin\":true,\"b\":\""})");
    EXPECT_EQ(transport.calls[0].bodyDisplay, L"{\"ip\":\"81.2.3.4\",\"key\":\"********\"}");

    // A value with a line break would add a header of its own: not sent.
    values.variables[param_kind::kPassword] = L"key\r\nX-Admin: 1";
    transport.calls.clear();
    // The update is refused with -20 before anything is sent.
    EXPECT_EQ(Run(d), -20);
    EXPECT_TRUE(transport.calls.empty());

    values.variables[param_kind::kPassword] = L"a&b=c";
    // dynamic false selects the [Static] request. Its form body percent-encodes each value and
    // sets the form Content-Type.
    CRestUpdate form(d, false, true, values, transport);
    transport.answers = {{0, 200, ""}};
    EXPECT_EQ(form.Run(), 26);
    ASSERT_EQ(transport.calls.size(), 1u);
    EXPECT_EQ(transport.calls[0].body, "k=a%26b%3Dc&h=home.example.org");
    EXPECT_NE(transport.calls[0].headers.find(L"application/x-www-form-urlencoded"), std::wstring::npos);
}

TEST_F(RestUpdateTest, ALookupThatFailsEndsTheUpdateBeforeItIsSent)
{
    const auto [ok, d] = Load(kCloudLike);
    ASSERT_TRUE(ok);
    struct Row {
        const char* name;
        std::deque<CRestAnswer> answers;
        int result;
        size_t calls;
    } rows[] = {
        {"lookup refused by its own rule", {{0, 403, "{}"}}, -12, 1},
        {"lookup bad credentials", {{0, 401, "{}"}}, -12, 1},
        {"lookup server error", {{0, 503, "down"}}, 22, 1},
        {"lookup timed out", {{12002, 0, ""}}, 6, 1},
        {"zone not in the answer", {{0, 200, R"({"result":[]})"}}, -14, 1},
        {"answer not JSON", {{0, 200, "<html>"}}, -14, 1},
        {"identifier is an object", {{0, 200, R"({"result":[{"id":{}}]})"}}, -14, 1},
        {"record missing", {{0, 200, R"({"result":[{"id":"z"}]})"}, {0, 200, R"({"result":[{"type":"MX","id":"m"}]})"}},
         -14, 2},
    };
    for (const Row& row : rows) {
        transport.calls.clear();
        transport.answers = row.answers;
        EXPECT_EQ(Run(d), row.result) << row.name;
        EXPECT_EQ(transport.calls.size(), row.calls) << row.name;
    }
}

TEST(RestAnswer, RulesInFileOrderThenTheStatus)
{
    // Rules are tried in order and the first match decides, so the 401 Status rule wins over a
    // success body. In a Status pattern, "#" matches one digit. A Json rule compares without
    // letter case against a boolean or a string, and an empty expected value matches any plain
    // value, null included. A Text rule matches text inside the body.
    const std::vector<CAnswerRule> rules = {
        {CAnswerRule::Kind::Status, L"401", L"", -12},
        {CAnswerRule::Kind::Status, L"42#", L"", 13},
        {CAnswerRule::Kind::Json, L"errors[code=9001].message", L"", -19},
        {CAnswerRule::Kind::Json, L"success", L"TRUE", 26},
        {CAnswerRule::Kind::Json, L"result", L"", 26},  // any value there
        {CAnswerRule::Kind::Text, L"nochg", L"", 26},
    };
    struct Row {
        CRestAnswer answer;
        int result;
    } rows[] = {
        {{0, 401, R"({"success":true})"}, -12},
        {{0, 429, ""}, 13},
        {{0, 200, R"({"success":true})"}, 26},
        {{0, 200, R"({"success":"true"})"}, 26},
        {{0, 200, R"({"success":false})"}, 22},   // content rules, none matched
        {{0, 200, R"({"success":{"x":1}})"}, 22},  // not a plain value
        {{0, 400, R"({"success":false,"errors":[{"code":9001,"message":"bad ip"}]})"}, -19},
        {{0, 201, R"({"result":null})"}, 26},
        {{0, 200, "nochg 1.2.3.4"}, 26},
        {{0, 200, "{\"success\":tr"}, 22},  // cut short: not JSON
        {{0, 404, "not found"}, -22},
        {{0, 500, "oops"}, 22},
        {{0, 408, ""}, 6},
        {{12029, 0, ""}, 5},
        {{1223, 0, ""}, 23},
    };
    // When no rule matches, the status decides. A 2xx gives 22 if content rules exist. 404 gives
    // -22, 500 gives 22 and 408 gives 6. Transport errors with status 0 map by their code.
    for (const Row& row : rows)
        EXPECT_EQ(CRestUpdate::Classify(rules, row.answer), row.result)
            << row.answer.status << " " << row.answer.body;
    // Without content rules any 2xx answer is a success.
    EXPECT_EQ(CRestUpdate::Classify({}, {0, 204, ""}), 26);
    EXPECT_EQ(CRestUpdate::Classify({}, {0, 299, ""}), 26);
    // 302 is outside 2xx, so it is not a success even without rules.
    EXPECT_EQ(CRestUpdate::Classify({}, {0, 302, ""}), 22);
}

}  // namespace
