// The codec and the signatures against a real BIND named: queries over UDP and TCP, unsigned and HMAC-MD5
// signed updates, and messages built by BIND's own tools read back.
#include "dnsupdate/HmacContext.h"
#include "dnsupdate/SoaRecord.h"
#include "dnsupdate/SrvRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/UnknownRecord.h"
#include "dnsupdate/ZoneRecord.h"
#include "tests/dnsupdate/DnsPeers.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
// Lets posix_spawnp hand the test's own environment to the spawned tool.
extern char** environ;
#endif

namespace {

using DnsPeer = DnsPeerFixture;

#ifdef _WIN32
// Gives each build its own host name and address in SignedUpdateAccepted.
constexpr const char* kBuild = "win";
#else
constexpr const char* kBuild = "native";
#endif

}  // namespace

TEST_F(DnsPeer, QueryOverUdpAndTcp)
{
    // The question is written with capitals and a final dot, yet the test expects the answer owner
    // as "example.test".
    CDnsPacket soaQuery(dns::kOpcodeQuery, L"Example.Test.", dns::kTypeSoa);
    auto soaReply = ExchangeUdp(soaQuery, m_peers.port);
    ASSERT_TRUE(soaReply);
    EXPECT_TRUE(soaReply->IsReplyTo(soaQuery));
    EXPECT_EQ(soaReply->GetResponseCode(), 0);
    ASSERT_EQ(soaReply->m_answers.size(), 1u);
    auto* soa = dynamic_cast<CSoaRecord*>(soaReply->m_answers[0].get());
    ASSERT_NE(soa, nullptr);
    EXPECT_EQ(soa->m_name, L"example.test");
    EXPECT_EQ(soa->m_primaryServer, L"ns1.example.test");
    EXPECT_EQ(soa->m_mailbox, L"hostmaster.example.test");
    EXPECT_GE(soa->m_serial, 1u);

    CDnsPacket srvQuery(dns::kOpcodeQuery, L"_ldap._tcp.example.test", dns::kTypeSrv);
    auto srvReply = ExchangeTcp(srvQuery, m_peers.port);
    ASSERT_TRUE(srvReply);
    EXPECT_TRUE(srvReply->IsReplyTo(srvQuery));
    ASSERT_EQ(srvReply->m_answers.size(), 1u);
    auto* srv = dynamic_cast<CSrvRecord*>(srvReply->m_answers[0].get());
    ASSERT_NE(srv, nullptr);
    EXPECT_EQ(srv->m_target, L"ns1.example.test");
    EXPECT_EQ(srv->m_port, 389);
    EXPECT_EQ(srv->m_weight, 100);

    CDnsPacket missing(dns::kOpcodeQuery, L"nothing.example.test", dns::kTypeA);
    auto missingReply = ExchangeTcp(missing, m_peers.port);
    ASSERT_TRUE(missingReply);
    EXPECT_EQ(missingReply->GetResponseCode(), 3);  // NXDOMAIN
}

TEST_F(DnsPeer, UnsignedUpdateRefused)
{
    CDnsPacket update = AddressUpdate(L"example.test", L"unsigned.example.test", 0x0A000001);
    auto reply = ExchangeTcp(update, m_peers.port);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->IsReplyTo(update));
    EXPECT_EQ(reply->GetResponseCode(), 5);  // REFUSED
}

TEST_F(DnsPeer, SignedUpdateAccepted)
{
    const std::string host = std::string("signed-") + kBuild + ".Example.Test";
    // The octets C6 33 64 00 of the base are 198 51 100 0; a build whose tag starts with 'w' adds
    // 7, the other adds 8.
    const uint32_t address = 0xC6336400 | (kBuild[0] == 'w' ? 7 : 8);  // 198.51.100.7 or .8
    CDnsPacket update = AddressUpdate(L"example.test", utf::FromUtf8(host), address);
    // The key name as the user may type it: in capitals.
    CHmacContext context(L"TSIG-KEY", m_peers.secret);
    ASSERT_TRUE(context.Sign(update));

    auto reply = ExchangeTcp(update, m_peers.port);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->IsReplyTo(update));
    ASSERT_EQ(reply->GetResponseCode(), 0);
    int code = -1;
    // The context that signed the request also checks the reply, putting the TSIG error in code: 0
    // when the signature holds.
    EXPECT_TRUE(context.Verify(*reply, code));
    EXPECT_EQ(code, 0);

    const std::string expected = "198.51.100." + std::to_string(address & 0xFF) + "\n";
    EXPECT_EQ(DigAddresses(host), expected);
}

TEST_F(DnsPeer, WrongKeyGivesBadSig)
{
    CDnsPacket update = AddressUpdate(L"example.test", L"wrong-key.example.test", 0x0A000002);
    // Signed with a fixed secret in place of m_peers.secret; the server is expected to answer
    // NOTAUTH in the header and BADSIG in the TSIG error, and GetResponseCode gives the latter.
    CHmacContext context(m_peers.keyName, L"d3Jvbmcgc2VjcmV0IGtleQ==");
    ASSERT_TRUE(context.Sign(update));
    auto reply = ExchangeTcp(update, m_peers.port);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->m_rcode, 9);               // NOTAUTH
    EXPECT_EQ(reply->GetResponseCode(), 16);    // BADSIG
}

TEST_F(DnsPeer, TamperedReplyFailsVerification)
{
    CDnsPacket update = AddressUpdate(L"example.test", L"tampered.example.test", 0x0A000003);
    CHmacContext context(m_peers.keyName, m_peers.secret);
    ASSERT_TRUE(context.Sign(update));
    auto reply = ExchangeTcp(update, m_peers.port);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->GetResponseCode(), 0);
    // Re-read the reply with one header bit changed (AA).
    std::vector<uint8_t> bytes(reply->ReceivedBytes().begin(), reply->ReceivedBytes().end());
    // ReceivedBytes keeps the reply as it came, which is what the MAC covers; 0x04 in the first
    // flag octet is AA, so the recomputed MAC differs and Verify reports 16, BADSIG.
    bytes[2] ^= 0x04;
    auto changed = Parse(bytes);
    ASSERT_TRUE(changed);
    int code = -1;
    EXPECT_FALSE(context.Verify(*changed, code));
    EXPECT_EQ(code, 16);
}

#ifndef _WIN32
// Runs a BIND tool whose single UDP message goes to a socket of the test,
// and returns that message as it arrived.
static std::vector<uint8_t> CaptureToolMessage(const std::vector<std::string>& arguments, const std::string& input)
{
    // Binding to port 0 lets the system choose a free port, which then replaces each "PORT" in the
    // arguments and in the input.
    CPeerSocket capture(SOCK_DGRAM);
    EXPECT_TRUE(capture.Bind(0));
    const std::string port = std::to_string(capture.LocalPort());
    std::vector<std::string> args;
    for (const auto& a : arguments)
        args.push_back(a == "PORT" ? port : a);

    int stdinPipe[2];
    EXPECT_EQ(pipe(stdinPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads the pipe as its standard input; it must not hold the write end, or it would
    // never see end of input once the parent closes its copy.
    posix_spawn_file_actions_adddup2(&actions, stdinPipe[0], 0);
    posix_spawn_file_actions_addclose(&actions, stdinPipe[1]);
    // The tool's output goes to /dev/null so nothing it prints mixes into the test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks the tool up on the search path.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(stdinPipe[0]);
    EXPECT_EQ(spawned, 0) << args[0];
    std::string text = input;
    for (std::string::size_type p; (p = text.find("PORT")) != std::string::npos;)
        text.replace(p, 4, port);
    (void)!write(stdinPipe[1], text.data(), text.size());
    close(stdinPipe[1]);

    auto message = capture.Receive();
    if (spawned == 0) {
        // Nothing answers the tool's message, so it is stopped with SIGTERM and reaped with
        // waitpid rather than left running; a tool that never started is not signalled.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // When no message arrived the result is empty, and the caller's assertion prints a size of 0
    // octets.
    return message ? *message : std::vector<uint8_t>{};
}

TEST_F(DnsPeer, NsupdateMessageReadsAndItsSignatureVerifies)
{
    const std::string secret = utf::ToUtf8(m_peers.secret);
    const auto bytes = CaptureToolMessage(
        {"nsupdate", "-t", "3", "-y", "hmac-md5:tsig-key:" + secret},
        "server 127.0.0.1 PORT\nzone example.test\nupdate delete web.example.test A\n"
        "update add web.example.test 3600 A 203.0.113.7\nsend\n");
    auto message = Parse(bytes);
    ASSERT_TRUE(message) << bytes.size() << " octets";
    EXPECT_EQ(message->m_opcode, dns::kOpcodeUpdate);
    ASSERT_EQ(message->m_zone.size(), 1u);
    EXPECT_EQ(message->m_zone[0]->m_name, L"example.test");
    EXPECT_EQ(message->m_zone[0]->m_type, dns::kTypeSoa);
    ASSERT_EQ(message->m_authority.size(), 2u);
    auto* deletion = dynamic_cast<CARecord*>(message->m_authority[0].get());
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->m_class, dns::kClassAny);
    EXPECT_EQ(deletion->m_rdLength, 0);
    auto* addition = dynamic_cast<CARecord*>(message->m_authority[1].get());
    ASSERT_NE(addition, nullptr);
    EXPECT_EQ(addition->m_name, L"web.example.test");
    EXPECT_EQ(addition->m_ttl, 3600u);
    EXPECT_EQ(addition->m_address, 0xCB007107u);

    // nsupdate compresses its names; the signature covers them as sent.
    // Check it as a server would.
    ASSERT_FALSE(message->m_additional.empty());
    auto* tsig = dynamic_cast<CTsigRecord*>(message->m_additional.back().get());
    ASSERT_NE(tsig, nullptr);
    EXPECT_EQ(tsig->m_algorithm, L"hmac-md5.sig-alg.reg.int");
    // A second context with the same key checks the message as the receiving server would.
    CHmacContext server(m_peers.keyName, m_peers.secret);
    int code = -1;
    EXPECT_TRUE(server.Verify(*message, code));
    EXPECT_EQ(code, 0);
}

TEST_F(DnsPeer, DigQueryReadsWithItsOptionRecord)
{
    // One try and a three-second limit keep the tool from waiting long for an answer that never
    // comes.
    const auto bytes = CaptureToolMessage({"dig", "+tries=1", "+time=3", "-p", "PORT", "@127.0.0.1", "Web.Example.Test", "MX"}, "");
    auto query = Parse(bytes);
    ASSERT_TRUE(query) << bytes.size() << " octets";
    EXPECT_EQ(query->m_opcode, dns::kOpcodeQuery);
    EXPECT_EQ(query->m_rd, 1);
    ASSERT_EQ(query->m_zone.size(), 1u);
    // Reading keeps the question name's capitals as sent, unlike writing, which lowers them; type
    // 15 is MX.
    EXPECT_EQ(query->m_zone[0]->m_name, L"Web.Example.Test");
    EXPECT_EQ(query->m_zone[0]->m_type, 15);
    // The EDNS option record (type 41) is not one of ours: kept, not fatal.
    ASSERT_EQ(query->m_additional.size(), 1u);
    EXPECT_EQ(query->m_additional[0]->m_type, 41);
    EXPECT_NE(dynamic_cast<CUnknownRecord*>(query->m_additional[0].get()), nullptr);
}
#endif
