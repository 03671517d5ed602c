// The SNMP client and gateway against a real snmpd in a network namespace
// (snmp-peers.sh): a router with lo, the veth the tests reach it through,
// lan0 (192.168.1.1) and wan0 (203.0.113.9); and against a small agent of
// the test's own where an answer must be late, stale or missing.
#include "detection/SnmpGateway.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "detection/GatewaySet.h"
#include "detection/SnmpAddressTable.h"
#include "detection/SnmpUdpSession.h"
#include "tests/detection/SnmpPeers.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/Winsock.h"

using namespace std::chrono_literals;

namespace {

// Loads the peer description once, on the first call, and hands every test the same object; a
// function-local static is initialised exactly once.
const SnmpPeerFile& PeerFile()
{
    static const SnmpPeerFile file = LoadSnmpPeer();
    return file;
}

// Fixture for every test that talks to the namespace agent. SetUp skips the test where namespaces
// are missing and fails it where the agent was not started, so a test body may use peer without
// checking it.
class SnmpPeerTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (PeerFile().skip)
            GTEST_SKIP() << "network namespaces are not available here";
        ASSERT_TRUE(PeerFile().peer) << "start the agent first: tests/detection/snmp-peers.sh start "
                                     << QX_SNMP_PEERS_DIR;
        // Reached only when the optional holds a value, because the ASSERT above returns from
        // SetUp otherwise.
        peer = &*PeerFile().peer;
    }

    // Session options that give up fast. With a 300 ms timeout and one retry, a request that gets
    // no answer costs two tries, about 600 ms, which is the lower bound the wrong-community case
    // checks.
    CSnmpSession::Options Quick(std::uint16_t port = 161) const
    {
        CSnmpSession::Options options;
        options.port = port;
        options.timeout = 300ms;
        options.retries = 1;
        return options;
    }

    // A member, so it is constructed before SetUp and outlives every session and socket a test
    // creates.
    Winsock winsock;
    const SnmpPeer* peer = nullptr;
};

// value() throws when the text does not parse, so a mistyped literal ends the test instead of
// quietly querying an empty identifier.
CSnmpOid Oid(const wchar_t* text)
{
    return CSnmpOid::Parse(text).value();
}

TEST_F(SnmpPeerTest, SessionGetsAndWalksWithEitherVersion)
{
    // Each version gets its own session, opened and closed within one pass, so nothing carries
    // over from v1 into v2c.
    for (snmp::Version version : {snmp::Version::V1, snmp::Version::V2c}) {
        CSnmpSession::Options options = Quick(peer->port);
        options.version = version;
        CSnmpUdpSession session(options);
        ASSERT_TRUE(session.Open(peer->host, L""));  // "public"
        snmp::VarBind binding;
        ASSERT_TRUE(session.Get(CSnmpAddressTable::SysName(), binding));
        EXPECT_EQ(snmp::OctetText(binding.value), L"qx-router");

        // A GET-NEXT from the table entry itself returns the table's first row. The test expects
        // its value to be the very address the session talks to, and its OID to lie under the
        // address column.
        ASSERT_TRUE(session.GetNext(CSnmpAddressTable::AddressEntry(), binding));
        EXPECT_EQ(snmp::AddressText(binding.value), peer->host);
        EXPECT_TRUE(binding.oid.StartsWith(CSnmpAddressTable::AddressColumn()));

        // v1 answers noSuchName, v2c noSuchInstance: both are no value.
        EXPECT_FALSE(session.Get(Oid(L".1.3.6.1.2.1.4.20.1.2.1.2.3.4"), binding));
        EXPECT_FALSE(session.GetNext(Oid(L".1.3.6.1.6.3.99"), binding));  // past the end
        // After Close the same object no longer answers: a request on it fails instead of
        // reopening.
        session.Close();
        EXPECT_FALSE(session.Get(CSnmpAddressTable::SysName(), binding));
    }
}

// Checks both ends of the wait. A silent agent must cost the full timeout for every try, an
// unreachable one must not, and neither may take three seconds.
TEST_F(SnmpPeerTest, NoAnswerEndsWithinTheTimeOutsAndRetries)
{
    struct Case {
        const char* name;
        std::wstring host;
        std::wstring community;
        std::chrono::milliseconds atLeast;
    } cases[] = {
        // snmpd ignores a wrong community: every try waits its time.
        {"wrong community", peer->host, L"private", 600ms},
        // Nothing listens there: the port-unreachable answer ends it at once.
        {"no agent", peer->hostSide, L"", 0ms},
    };
    for (const Case& c : cases) {
        CSnmpUdpSession session(Quick());
        // Open succeeds for both hosts, so the failure being timed is in Get, not in opening.
        ASSERT_TRUE(session.Open(c.host, c.community)) << c.name;
        const auto start = std::chrono::steady_clock::now();
        snmp::VarBind binding;
        EXPECT_FALSE(session.Get(CSnmpAddressTable::SysName(), binding)) << c.name;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, c.atLeast) << c.name;
        EXPECT_LT(took, 3s) << c.name;
    }
    // An empty host name is refused when opening, before any datagram is sent.
    CSnmpUdpSession session(Quick());
    EXPECT_FALSE(session.Open(L"", L""));
}

// An agent of the test's own on 127.0.0.1 that answers each request by
// sending it back as a response (its NULL value), after first sending the
// datagrams the test asks for; it may also drop the first tries.
class EchoAgent {
public:
    // Binds loopback with port zero so the system picks a free port, then reads that port back
    // into port. Only after that does it start the serving thread, so the test knows the port
    // before any request can arrive.
    explicit EchoAgent(int dropFirst, bool noise) : m_dropFirst(dropFirst), m_noise(noise)
    {
        m_socket.reset(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        int size = sizeof address;
        getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Order matters here. m_stop is set and the socket closed before join, so a Serve blocked in
    // recvfrom gets a failed receive and returns; joining first would leave the thread waiting for
    // a datagram that never comes.
    ~EchoAgent()
    {
        m_stop = true;
        m_socket.reset();
        m_thread.join();
    }

    // Read by the test to aim its session at this agent.
    std::uint16_t port = 0;
    // Counts every datagram taken in, dropped ones included, so it equals the number of tries the
    // client made.
    std::atomic<int> received{0};

private:
    void Serve()
    {
        std::vector<char> buffer(2048);
        while (!m_stop) {
            sockaddr_in from{};
            int fromSize = sizeof from;
            const int size = recvfrom(m_socket.get(), buffer.data(), static_cast<int>(buffer.size()), 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
            // Any receive error ends the thread, including the one caused by the destructor
            // closing the socket.
            if (size <= 0)
                return;
            // With m_dropFirst 1, the first datagram makes received 1 and is ignored; the second
            // makes it 2 and is answered.
            if (++received <= m_dropFirst)
                continue;
            std::vector<char> answer(buffer.begin(), buffer.begin() + size);
            // A short community keeps every length in one byte: the PDU tag
            // follows the community.
            const std::size_t pdu = 7 + static_cast<unsigned char>(answer[6]);
            // Turns the request into a response by rewriting only its PDU tag. With the community
            // "c", answer[6] holds 1, so pdu is 8; everything else, request id and bindings
            // included, is echoed unchanged.
            answer[pdu] = static_cast<char>(0xA2);
            // Replies to the address the request came from.
            auto sendBack = [&](const std::vector<char>& bytes) {
                sendto(m_socket.get(), bytes.data(), static_cast<int>(bytes.size()), 0,
                       reinterpret_cast<sockaddr*>(&from), fromSize);
            };
            // Before the real answer, the client gets a datagram that is not SNMP and a
            // well-formed response with the wrong request id. It must discard both and still
            // return the third.
            if (m_noise) {
                sendBack({'n', 'o', 'i', 's', 'e'});
                std::vector<char> stale = answer;
                // Counting from the PDU tag: the length is at pdu+1, the id tag at pdu+2 and the
                // id length at pdu+3, with the id bytes after it. So pdu+3+idLength is the last
                // byte of the id.
                const std::size_t idLength = static_cast<unsigned char>(stale[pdu + 3]);
                stale[pdu + 3 + idLength] ^= 0x01;  // another request's id
                sendBack(stale);
            }
            sendBack(answer);
        }
    }

    // Owned by the agent; the destructor closes it to wake Serve.
    UniqueHandle<handle_traits::Socket> m_socket;
    std::thread m_thread;
    // Atomic because the destructor writes it while Serve reads it on the other thread.
    std::atomic<bool> m_stop{false};
    int m_dropFirst;
    bool m_noise;
};

// Each case checks whether Get succeeds and how many datagrams reached the agent. That count is
// one try plus one per retry used, so every try lost with two retries gives three.
TEST_F(SnmpPeerTest, OnlyTheAnswerToTheRequestCountsAndLostTriesAreRetried)
{
    struct Case {
        const char* name;
        int dropFirst;
        bool noise;
        int retries;
        bool answered;
        int tries;
    } cases[] = {
        {"stale answers and noise first", 0, true, 0, true, 1},
        {"first try lost, one retry", 1, false, 1, true, 2},
        {"first try lost, no retry", 1, false, 0, false, 1},
        {"every try lost", 9, false, 2, false, 3},
    };
    for (const Case& c : cases) {
        EchoAgent agent(c.dropFirst, c.noise);
        CSnmpSession::Options options = Quick(agent.port);
        options.retries = c.retries;
        // Shorter than Quick's 300 ms, so the worst case here, three lost tries, stays near 600
        // ms.
        options.timeout = 200ms;
        CSnmpUdpSession session(options);
        ASSERT_TRUE(session.Open(L"127.0.0.1", L"c")) << c.name;
        snmp::VarBind binding;
        EXPECT_EQ(session.Get(CSnmpAddressTable::SysName(), binding), c.answered) << c.name;
        if (c.answered) {
            // The echo returns the request's own binding, so its OID is the requested one and its
            // value the NULL a request carries.
            EXPECT_EQ(binding.oid, CSnmpAddressTable::SysName()) << c.name;
            EXPECT_EQ(binding.value.kind, snmp::ValueKind::Null) << c.name;
        }
        EXPECT_EQ(agent.received.load(), c.tries) << c.name;
    }
}

// Runs the gateway against the real agent. Initialize reads the router's name into device and
// name, and Detect picks an address from the router's address table by interface, private-address
// and exclusion settings.
TEST_F(SnmpPeerTest, GatewayReadsTheRouterAndTakesTheFirstAcceptableAddress)
{
    CSnmpGateway gateway(nullptr);
    gateway.SetHostName(peer->host);
    ASSERT_TRUE(gateway.Initialize());
    EXPECT_EQ(gateway.GetDevice(), L"qx-router");
    EXPECT_EQ(gateway.GetName(), L"qx-router");
    EXPECT_EQ(gateway.GetAddressText(), peer->host);
    EXPECT_EQ(gateway.GetDescription(), L"SNMP Gateway @ " + peer->host + L"\nqx-router");
    EXPECT_TRUE(gateway.IsLocal());
    EXPECT_TRUE(gateway.NeedsPolling());
    EXPECT_TRUE(gateway.IsEditable());

    std::vector<std::wstring> interfaces;
    ASSERT_TRUE(gateway.ListInterfaces(peer->host, L"public", interfaces));
    // Interfaces come back in the router's order: the veth first, then lo, lan0 and wan0.
    EXPECT_EQ(interfaces, (std::vector<std::wstring>{peer->routerInterface, L"lo", L"lan0", L"wan0"}));

    struct Case {
        const wchar_t* interface;
        bool acceptPrivate;
        const wchar_t* exclusions;
        std::wstring address;  // empty: none
    } cases[] = {
        {L"", false, L"", L"203.0.113.9"},
        {L"", true, L"", peer->host},
        {L"lan0", true, L"", L"192.168.1.1"},
        {L"lan0", false, L"", L""},          // a private address only
        {L"WAN0", false, L"", L"203.0.113.9"},
        {L"dsl0", true, L"", L""},           // no interface has it
        {L"", false, L"203.0.113.*", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.interface) + L"|" + c.exclusions));
        gateway.SetInterface(c.interface);
        // Each case starts from a stale address. A case that finds nothing therefore proves Detect
        // clears it rather than keeping the old one.
        gateway.SetResult(true, L"198.51.100.1");  // a previous result, to be replaced
        gateway.Detect(c.acceptPrivate, c.exclusions);
        std::wstring address;
        EXPECT_EQ(gateway.GetAddress(address), !c.address.empty());
        if (!c.address.empty()) {
            EXPECT_EQ(address, c.address);
        }
    }
}

// With a community snmpd ignores, Initialize and Detect both wait out their tries. The quick
// session options keep the pair under five seconds, and the earlier result must be gone
// afterwards.
TEST_F(SnmpPeerTest, ARouterThatDoesNotAnswerGivesNoAddress)
{
    CSnmpGateway gateway(nullptr);
    gateway.SetHostName(peer->host);
    gateway.SetCommunity(L"wrong");
    gateway.SetSessionOptions(Quick());
    gateway.SetResult(true, L"203.0.113.9");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(gateway.Initialize());
    gateway.Detect(true, L"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    std::wstring address;
    EXPECT_FALSE(gateway.GetAddress(address));

    // An empty host name fails Initialize and is not taken as local.
    CSnmpGateway nobody(nullptr);
    nobody.SetHostName(L"");
    EXPECT_FALSE(nobody.Initialize());
    EXPECT_FALSE(nobody.IsLocal());
    // No look-up for what cannot be a host name.
    for (const wchar_t* host : {L"", L"router 1", L"gw;calc", L"10.0.0.1/24"})
        EXPECT_FALSE(CSnmpGateway::ResolvesHost(host)) << testing::PrintToString(std::wstring(host));
    // Both a plain address and a name the system knows are accepted.
    EXPECT_TRUE(CSnmpGateway::ResolvesHost(peer->host));
    EXPECT_TRUE(CSnmpGateway::ResolvesHost(L"localhost"));
}

// The same fixture plus a registry sandbox that lives as long as each test.
class SnmpStoreTest : public SnmpPeerTest {
protected:
    CRegistrySandbox m_registry{L"QuorvexSnmpTest"};
};

// Three stored gateways: off points at the namespace side where no agent listens, on at the
// router. Loading keeps only on and known in GetGateways, on first with its details read from the
// router. Saving still rewrites off unchanged, community included.
TEST_F(SnmpStoreTest, ARouterOffAtLoadingStaysInTheSavedConfiguration)
{
    const std::wstring off = L"Connections\\1\\Gateways\\1";
    const std::wstring on = L"Connections\\1\\Gateways\\2";
    // Off as well, but its name is known from the last time: it is ready
    // without asking the router, to be read once the router answers.
    const std::wstring known = L"Connections\\1\\Gateways\\3";
    for (const std::wstring& key : {off, on, known}) {
        ASSERT_TRUE(CRegistry::WriteNumber(key, L"Type", CGateway::kSnmp));
        ASSERT_TRUE(CRegistry::WriteString(key, L"Interface", L"wan0"));
    }
    ASSERT_TRUE(CRegistry::WriteString(off, L"HostName", peer->hostSide));
    ASSERT_TRUE(CRegistry::WritePassword(off, L"Community", L"s3cret"));
    ASSERT_TRUE(CRegistry::WriteString(on, L"HostName", peer->host));
    ASSERT_TRUE(CRegistry::WriteString(on, L"Community", L"public"));  // in clear, as older versions kept it
    ASSERT_TRUE(CRegistry::WriteString(known, L"HostName", peer->hostSide));
    ASSERT_TRUE(CRegistry::WriteString(known, L"Device", L"old-router"));

    CGatewaySet set(nullptr);
    {
        // The section is open only for the load and closes at the end of the block, before
        // anything is checked.
        CRegSection section(L"Connections\\1", true);
        set.LoadFromRegistry();
    }
    ASSERT_EQ(set.GetGateways().size(), 2u);
    // Index 0 is the answering router and index 1 the one with a known name. The unanswering
    // gateway without a saved name is not in the list.
    auto* gateway = static_cast<CSnmpGateway*>(set.GetGateways()[0].get());
    EXPECT_EQ(gateway->GetHostName(), peer->host);
    EXPECT_EQ(gateway->GetCommunity(), L"public");
    EXPECT_EQ(gateway->GetInterface(), L"wan0");
    EXPECT_EQ(gateway->GetDevice(), L"qx-router");
    EXPECT_EQ(set.GetGateways()[1]->GetDevice(), L"old-router");

    // Every gateway key is deleted first, so all the values read back below were written by
    // SaveToRegistry.
    ASSERT_TRUE(CRegistry::DeleteKey(L"Connections\\1", L"Gateways"));
    {
        CRegSection section(L"Connections\\1", true);
        ASSERT_TRUE(set.SaveToRegistry());
    }
    EXPECT_EQ(CRegistry::ReadString(off, L"HostName", L""), peer->hostSide);
    EXPECT_EQ(CRegistry::ReadPassword(off, L"Community"), L"s3cret");
    EXPECT_EQ(CRegistry::ReadString(on, L"HostName", L""), peer->host);
    // The device read from the router at loading is saved with the gateway.
    EXPECT_EQ(CRegistry::ReadString(on, L"Device", L""), L"qx-router");
    EXPECT_EQ(CRegistry::ReadString(known, L"HostName", L""), peer->hostSide);
    // Saved again, the community is kept like a password.
    EXPECT_EQ(CRegistry::ReadPassword(on, L"Community"), L"public");
}

// Round-trips a gateway through an in-memory configuration file. No entry may hold the community
// as written, yet loading must give it back.
TEST_F(SnmpStoreTest, SettingsSurviveTheConfigurationFileWithTheCommunityHidden)
{
    CSnmpGateway gateway(nullptr);
    gateway.SetHostName(L"router.example");
    gateway.SetCommunity(L"s3cret");
    gateway.SetInterface(L"ppp0");
    gateway.SetDevice(L"gw");
    gateway.SetEnabled(false);
    CIniFile file;
    {
        CFileSection section(L"Gateway", true);
        gateway.SaveToFile(file);
    }
    // Scans every entry of every section, so the community may not appear in clear under any name.
    for (const auto& section : file.GetSections())
        for (const CIniSection::Entry& entry : section->GetEntries())
            EXPECT_EQ(entry.value.find(L"s3cret"), std::wstring::npos) << "in clear";

    // A fresh gateway, so every value checked below came from the file.
    CSnmpGateway loaded(nullptr);
    {
        CFileSection section(L"Gateway", true);
        loaded.LoadFromFile(file);
    }
    EXPECT_EQ(loaded.GetHostName(), L"router.example");
    EXPECT_EQ(loaded.GetCommunity(), L"s3cret");
    EXPECT_EQ(loaded.GetInterface(), L"ppp0");
    EXPECT_EQ(loaded.GetDevice(), L"gw");
    EXPECT_FALSE(loaded.IsEnabled());
}

}  // namespace
