// The update client's GSS-TSIG key exchange, driven through its own code by
// a scripted security package and a scripted DNS server on 127.0.0.1: the
// tokens each side sends, the final token of the package, the server's
// errors, key exchange answers that do not answer what was asked, and
// answers signed with another key or at another time.
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/DnsTcpFraming.h"
#include "dnsupdate/DnsUpdate.h"
#include "dnsupdate/SrvRecord.h"
#include "dnsupdate/TkeyRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/ZoneRecord.h"
#include "tests/support/LoopbackServer.h"
#include "tests/dnsupdate/ZoneFixture.h"
#include "util/Utf.h"
#include "tests/support/Winsock.h"

#include <atomic>
#include <mutex>
#include <thread>

using namespace item_rules;

namespace {

// The clock of both the client (through Scripted) and the scripted server, so a reply signed at
// kNow plus signedAfter is exactly that many seconds off the client's time.
constexpr uint64_t kNow = 1700000000;
// MakeSignature always gives kClientMac and VerifySignature passes only kServerMac, so a server
// reply verifies only when SignReply put kServerMac in its TSIG.
const std::vector<uint8_t> kClientMac = {0xC1, 0x1E};
const std::vector<uint8_t> kServerMac = {0x5E, 0x7E};
constexpr uint32_t kInvalidToken = 0x80090308;  // SEC_E_INVALID_TOKEN

using Token = std::vector<uint8_t>;

// A security package that takes its steps from a script and signs with
// fixed MACs: the client's kClientMac, the server's kServerMac.
struct PackageScript {
    // One scripted answer of the package: the token it outputs, whether the context is then
    // complete, and the status Step returns.
    struct Step {
        Token output;
        bool complete = false;
        uint32_t error = 0;
    };
    std::vector<Step> steps;
    std::vector<Token> inputs = {};  // what each step was given
};

// The session the client gets from Scripted; it holds the PackageScript by reference, so the test
// reads the recorded inputs after the client is done.
class CScriptedSession final : public IGssSession {
public:
    explicit CScriptedSession(PackageScript& script) : m_script(script) {}

    uint32_t Step(const std::wstring& target, std::span<const uint8_t> input, std::vector<uint8_t>& output,
                  bool& complete) override
    {
        // The target is DNS/ plus the host that the SRV answer of CScriptedServer names, so a
        // client that skipped or misread that lookup fails here.
        EXPECT_EQ(target, L"DNS/dc.example.test");
        m_script.inputs.emplace_back(input.begin(), input.end());
        // The input is recorded before this check, so a call past the script's last step still
        // shows in inputs and fails with kInvalidToken.
        if (m_script.inputs.size() > m_script.steps.size())
            return kInvalidToken;
        // The n-th call takes steps[n-1]: the first call, which has no server token yet, gets
        // steps[0].
        const PackageScript::Step& step = m_script.steps[m_script.inputs.size() - 1];
        output = step.output;
        complete = step.complete;
        return step.error;
    }
    bool MakeSignature(std::span<const uint8_t>, CBinaryBuffer& signature) override
    {
        signature.Assign(kClientMac);
        return true;
    }
    // The whole signature, length included, must equal kServerMac; the signed data is not looked
    // at.
    bool VerifySignature(std::span<const uint8_t>, std::span<const uint8_t> signature) override
    {
        return std::equal(signature.begin(), signature.end(), kServerMac.begin(), kServerMac.end());
    }
    std::wstring GetPackageName() const override { return L"Scripted"; }

private:
    PackageScript& m_script;
};

// How the server answers one key exchange query.
struct KeyAnswer {
    Token token = {};
    bool signedWithKey = false;  // the answer that completes the context
    // rcode goes into the reply header, tkeyError into the TKEY record's error field; withoutTkey
    // leaves the TKEY record out of the answer altogether.
    uint8_t rcode = 0;
    bool withoutTkey = false;
    uint16_t tkeyError = 0;
    uint16_t mode = CTkeyRecord::kModeGssApi;
    const wchar_t* keyName = nullptr;    // null: the key name asked for
    const wchar_t* algorithm = nullptr;  // null: the one asked for
    const wchar_t* signer = nullptr;     // null: the key name
    int64_t signedAfter = 0;             // seconds after kNow
};

// A bare response to request: same id and opcode, QR set and no records; callers add the answer
// and any TSIG.
CDnsPacket ReplyTo(const CDnsPacket& request)
{
    CDnsPacket reply;
    reply.m_id = request.m_id;
    reply.m_qr = 1;
    reply.m_opcode = request.m_opcode;
    return reply;
}

// Appends a GSS TSIG signed at kNow plus signedAfter, carrying kServerMac and the reply's id as
// original id.
void SignReply(CDnsPacket& reply, const std::wstring& keyName, int64_t signedAfter)
{
    auto tsig = std::make_unique<CTsigRecord>(keyName, dns::kAlgorithmGss, kNow + signedAfter);
    tsig->m_originalId = reply.m_id;
    tsig->m_mac.Assign(kServerMac);
    reply.m_additional.push_back(std::move(tsig));
}

// The domain controller's server: its SRV record names dc.example.test; key
// exchange queries get the scripted answers in turn; the update gets a reply
// signed as updateSigner (null: the key name) says.
class CScriptedServer {
public:
    // The answers are used one per key exchange query, in order; updateSigner signs the update
    // reply under a name other than the negotiated key.
    CScriptedServer(std::vector<KeyAnswer> answers, const wchar_t* updateSigner = nullptr)
        : m_answers(std::move(answers)), m_updateSigner(updateSigner)
    {
    }

    uint16_t Port() const { return m_server.Port(); }
    // The tokens of the key exchange queries, and whether an update came.
    std::vector<Token> TokensReceived()
    {
        // Both getters lock because the server thread writes these members in Answer.
        std::lock_guard lock(m_lock);
        return m_tokens;
    }
    bool UpdateReceived()
    {
        std::lock_guard lock(m_lock);
        return m_updated;
    }

private:
    // One request and its answer; false when the connection is done.
    bool Serve(SOCKET client)
    {
        // Collects one length-prefixed message, which may arrive over several recv calls.
        CDnsTcpFraming framing;
        uint8_t buffer[4096];
        while (!framing.IsComplete()) {
            // Checked before each recv, so a stopping server leaves the loop instead of reading
            // again.
            if (m_server.Stopping())
                return false;
            const int n = recv(client, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
            // 0 means the client closed the connection; a negative result feeds nothing and the
            // loop reads again.
            if (n == 0)
                return false;
            if (n > 0)
                framing.Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
        }
        CDnsStream in(framing.Message());
        CDnsPacket request;
        // A message that does not parse, or has no zone entry for Answer to read, ends the
        // connection.
        if (!request.Read(in) || request.m_zone.empty())
            return false;
        CDnsPacket reply = Answer(request);
        CDnsStream out;
        reply.Write(out);
        const std::vector<uint8_t> frame = CDnsTcpFraming::Frame(out.Bytes());
        // The connection waits for the next request only while sending succeeds.
        return send(client, reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()), 0) > 0;
    }

    // Chooses by the zone entry's type: an SRV lookup, a TKEY key exchange, or anything else,
    // taken as the update.
    CDnsPacket Answer(const CDnsPacket& request)
    {
        CDnsPacket reply = ReplyTo(request);
        const std::wstring& name = request.m_zone[0]->m_name;
        // Held through the whole switch, since the test thread reads m_tokens and m_updated.
        std::lock_guard lock(m_lock);
        switch (request.m_zone[0]->m_type) {
        case dns::kTypeSrv: {
            EXPECT_EQ(name, L"_ldap._tcp.example.test");
            auto srv = std::make_unique<CSrvRecord>(name);
            srv->m_class = dns::kClassIn;
            srv->m_rdLength = 1;  // has data
            srv->m_target = L"dc.example.test";
            reply.m_answers.push_back(std::move(srv));
            return reply;
        }
        case dns::kTypeTkey: {
            // The TKEY query must be the first answer record; without one, or after more queries
            // than scripted answers, the test fails and the reply carries response code 1.
            const auto* query = request.m_answers.empty() ? nullptr
                                                          : dynamic_cast<const CTkeyRecord*>(request.m_answers[0].get());
            if (!query || m_tokens.size() >= m_answers.size()) {
                ADD_FAILURE() << "an unexpected key exchange query";
                reply.m_rcode = 1;
                return reply;
            }
            EXPECT_EQ(query->m_mode, CTkeyRecord::kModeGssApi);
            EXPECT_EQ(query->m_algorithm, dns::kAlgorithmGss);
            EXPECT_EQ(query->m_name, name);
            // Kept so that the update reply is signed under the name the client negotiated.
            m_keyName = name;
            m_tokens.emplace_back(query->m_keyData.Bytes().begin(), query->m_keyData.Bytes().end());
            // m_tokens has just grown to n, so the n-th query gets the n-th scripted answer.
            const KeyAnswer& answer = m_answers[m_tokens.size() - 1];
            reply.m_rcode = answer.rcode;
            if (!answer.withoutTkey) {
                // A null keyName or algorithm echoes the query, so only the fields a case sets
                // differ from what was asked.
                auto tkey = std::make_unique<CTkeyRecord>(answer.keyName ? answer.keyName : name,
                                                          answer.algorithm ? answer.algorithm : dns::kAlgorithmGss,
                                                          answer.token, kNow);
                tkey->m_mode = answer.mode;
                tkey->m_error = answer.tkeyError;
                reply.m_answers.push_back(std::move(tkey));
            }
            // Only answers marked signedWithKey carry a TSIG; the signer defaults to the queried
            // name.
            if (answer.signedWithKey)
                SignReply(reply, answer.signer ? answer.signer : name, answer.signedAfter);
            return reply;
        }
        default:
            break;
        }
        // Every zone type but SRV and TKEY ends here and counts as the update.
        m_updated = true;
        SignReply(reply, m_updateSigner ? m_updateSigner : m_keyName, 0);
        return reply;
    }

    const std::vector<KeyAnswer> m_answers;
    const wchar_t* const m_updateSigner;
    std::mutex m_lock;
    std::vector<Token> m_tokens;
    std::wstring m_keyName;
    bool m_updated = false;
    // Last: its thread serves with the members above.
    CLoopbackServer m_server{[this](SOCKET client) {
        while (Serve(client)) {
        }
    }};
};

// Providers for CDnsUpdate: a clock fixed at kNow and a factory of sessions sharing script, which
// must outlive the client.
CDnsUpdate::Providers Scripted(PackageScript& script)
{
    return {[] { return kNow; }, [&script] { return std::make_unique<CScriptedSession>(script); }};
}

// The tokens the package outputs (kT1, kT2) and the server token every case answers with (kS1).
const Token kT1 = {'t', '1'}, kT2 = {'t', '2'}, kS1 = {'s', '1'};

struct Case {
    const char* what;
    std::vector<PackageScript::Step> steps;
    std::vector<KeyAnswer> answers;
    const wchar_t* updateSigner = nullptr;
    // Outcome: updated, or the response code or error it failed with.
    bool updated = false;
    int responseCode = 0;
    DWORD error = 0;
    std::vector<Token> tokensSent;  // to the server, in order
};

std::vector<Case> Cases()
{
    // Outputs kT1 without completing, so the client sends kT1 and waits for the server's token.
    const PackageScript::Step first{kT1};
    // No token, signed with the key: the answer that finishes the exchange after the package
    // already completed.
    const KeyAnswer completing{{}, true};
    // For example, "the final token is sent": step one sends kT1, the server answers kS1 unsigned,
    // step two completes yet outputs kT2, which the client still sends, and the signed second
    // answer finishes, so the server gets {kT1, kT2}; "answer signed 301 s late" falls outside the
    // 300 s fudge with code 18, while -300 still passes.
    return {
        {"two steps", {first, {{}, true}}, {{kS1, true}}, nullptr, true, 0, 0, {kT1}},
        {"the final token is sent", {first, {kT2, true}}, {{kS1}, completing}, nullptr, true, 0, 0, {kT1, kT2}},
        {"complete at once with a token", {{kT1, true}}, {completing}, nullptr, true, 0, 0, {kT1}},
        {"complete without the server's signed answer", {first, {{}, true}}, {{kS1}}, nullptr, false, 1, 0, {kT1}},
        {"the package fails a step", {first, {{}, false, kInvalidToken}}, {{kS1}}, nullptr, false, 0, kInvalidToken,
         {kT1}},
        {"the server refuses", {first}, {{.rcode = 5}}, nullptr, false, 5, 0, {kT1}},
        {"the key exchange fails with BADKEY", {first}, {{.tkeyError = 17}}, nullptr, false, 17, 0, {kT1}},
        {"no key exchange record in the answer", {first}, {{.withoutTkey = true}}, nullptr, false, 1, 0, {kT1}},
        {"another mode", {first, {{}, true}}, {{.token = kS1, .signedWithKey = true, .mode = 2}}, nullptr, false, 0,
         CDnsUpdate::kErrorKeyExchangeMismatch, {kT1}},
        {"another key name", {first, {{}, true}}, {{.token = kS1, .signedWithKey = true, .keyName = L"other-key"}}, nullptr, false, 0,
         CDnsUpdate::kErrorKeyExchangeMismatch, {kT1}},
        {"another algorithm", {first, {{}, true}}, {{.token = kS1, .signedWithKey = true, .algorithm = L"gss-tsig"}}, nullptr, false, 0,
         CDnsUpdate::kErrorKeyExchangeMismatch, {kT1}},
        {"answer signed with another key", {first, {{}, true}}, {{.token = kS1, .signedWithKey = true, .signer = L"other-key"}}, nullptr, false,
         17, 0, {kT1}},
        {"answer signed 301 s late", {first, {{}, true}}, {{.token = kS1, .signedWithKey = true, .signedAfter = 301}}, nullptr, false, 18, 0,
         {kT1}},
        {"answer signed 300 s early", {first, {{}, true}}, {{.token = kS1, .signedWithKey = true, .signedAfter = -300}}, nullptr, true, 0, 0,
         {kT1}},
        {"update reply signed with another key", {first, {{}, true}}, {{kS1, true}}, L"other-key", false, 17, 0,
         {kT1}},
    };
}

class GssNegotiation : public ZoneFixture {
protected:
    Winsock m_winsock;
};

}  // namespace

TEST_F(GssNegotiation, ScriptedExchanges)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A new server and script per case, so tokens and inputs hold that case's exchange only.
        CScriptedServer server(c.answers, c.updateSigner);
        PackageScript script{c.steps};
        CDnsUpdate client(Scripted(script));
        // GSS with empty names; credentials come from the scripted session.
        client.SetSecurity(CDnsUpdate::kGss, L"", L"");
        ASSERT_TRUE(client.Connect(L"127.0.0.1@example.test", server.Port()));
        EXPECT_EQ(client.UpdateZone(L"example.test", L"web", false, 0xC6336409, 600), c.updated);
        EXPECT_EQ(client.GetResponseCode(), c.responseCode);
        EXPECT_EQ(client.GetError(), c.error);
        EXPECT_EQ(server.TokensReceived(), c.tokensSent);
        // With a foreign updateSigner the update reached the server but its reply was rejected, so
        // the server saw an update although updated is false.
        EXPECT_EQ(server.UpdateReceived(), c.updated || c.updateSigner);
        if (c.updated) {
            EXPECT_EQ(client.GetSecurityPackage(), L"Scripted");
        }
        // The package was given the server's token after the first step.
        ASSERT_FALSE(script.inputs.empty());
        // The test requires the first step to start the context with no input token.
        EXPECT_TRUE(script.inputs[0].empty());
        if (script.inputs.size() > 1) {
            // Every case whose package takes a second step answered the first query with kS1.
            EXPECT_EQ(script.inputs[1], kS1);
        }
        client.Close();
    }
}

// What the zone shows for the failures of its own checks.
TEST_F(GssNegotiation, ZoneNamesTheFailure)
{
    // Each case fails a check the client makes on the server's answer; the zone must report the
    // numeric error and an error text beginning with the expected sentence.
    const struct {
        KeyAnswer answer;
        DWORD error;
        const wchar_t* text;
    } cases[] = {
        {{.token = kS1, .signedWithKey = true, .signer = L"other-key"}, 9017, L"DNS bad key. (BADKEY, 17)"},
        {{.token = kS1, .signedWithKey = true, .signedAfter = -301}, 9018, L"DNS signature validity expired. (BADTIME, 18)"},
        {{.token = kS1, .signedWithKey = true, .keyName = L"other-key"}, CDnsUpdate::kErrorKeyExchangeMismatch,
         L"The DNS server's key exchange answer does not match the request"},
    };
    CDnsServers* list = DnsList();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        CScriptedServer server({cases[i].answer});
        PackageScript script{{{kT1}, {{}, true}}};
        // A new account per case, named dc0, dc1 and so on, each set to that case's server port.
        auto* account = static_cast<CDnsAccount*>(
            list->AppendChild(std::make_unique<CDnsAccount>(list, L"dc" + std::to_wstring(i))));
        account->SetServer(L"127.0.0.1@example.test");
        account->SetPort(server.Port());
        account->SetMethod(CDnsUpdate::kGss);
        // The zone gets Scripted providers, so its update runs the same scripted package as
        // ScriptedExchanges.
        auto* zone = static_cast<CZone*>(account->AppendChild(std::make_unique<CZone>(account, L"z", Scripted(script))));
        zone->SetZone(L"example.test");
        zone->SetHostNames(L"web");

        // Update itself returns true; the failure shows only in the zone's status, error and text.
        ASSERT_TRUE(Update(zone));
        EXPECT_EQ(zone->GetStatus(), kUpdateFailed);
        EXPECT_EQ(zone->GetUpdateError(), cases[i].error);
        // rfind at position 0 is a prefix test, so text may follow the expected sentence.
        EXPECT_EQ(zone->GetErrorText().rfind(cases[i].text, 0), 0u) << utf::ToUtf8(zone->GetErrorText());
    }
}
