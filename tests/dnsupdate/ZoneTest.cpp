// Zones and DNS accounts: their storage in the registry, the configuration
// file and the binary copy of an identity, and the update's failures against
// a fake server that misbehaves on purpose.
#include "config/IniFile.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/DnsTcpFraming.h"
#include "tests/support/LoopbackServer.h"
#include "tests/dnsupdate/ZoneFixture.h"
#include "util/Utf.h"
#include "tests/support/Winsock.h"

#include <atomic>
#include <thread>

using namespace item_rules;

namespace {

// A DNS server over TCP on 127.0.0.1 that reads each request and then does
// what the test asks: nothing, echo the request unchanged (not a response),
// or answer with another identifier.
class FakeDnsServer {
public:
    // Silent never answers, and Echo returns the request as it came in, with its QR bit still
    // clear. WrongId answers with a changed identifier, and CloseEarly sends less than a DNS
    // header.
    enum class Mode { Silent, Echo, WrongId, CloseEarly };

    explicit FakeDnsServer(Mode mode) : m_mode(mode) {}

    uint16_t Port() const { return m_server.Port(); }
    int Connections() const { return m_connections.load(); }
    int Requests() const { return m_requests.load(); }

private:
    // Runs on the server's thread for each client. It reads until the framing holds one whole
    // request, the client closes, or the server stops; a close or a stop before that counts no
    // request.
    void Serve(SOCKET client)
    {
        ++m_connections;
        CDnsTcpFraming framing;
        uint8_t buffer[4096];
        while (!framing.IsComplete() && !m_server.Stopping()) {
            const int n = recv(client, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
            if (n == 0)
                return;
            if (n > 0)
                framing.Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
        }
        if (!framing.IsComplete())
            return;
        // Only complete requests are counted, so Requests() tells whether the update got as far as
        // sending.
        ++m_requests;
        std::vector<uint8_t> message = framing.Message();
        switch (m_mode) {
        case Mode::Silent:
            // Reads until the client closes or the server stops, so the client waits for its
            // time-out or a cancel.
            while (!m_server.Stopping() && recv(client, reinterpret_cast<char*>(buffer), sizeof buffer, 0) != 0)
                ;
            return;
        case Mode::CloseEarly:
            // The reply is cut to five octets of the message and seven framed octets, shorter than
            // the twelve-octet DNS header, so no whole answer can be read.
            message.resize(5);  // a length prefix that promises more
            break;
        case Mode::Echo:
            break;
        case Mode::WrongId:
            // XOR with 0x55 always changes the second identifier octet, e.g. 0x1234 becomes
            // 0x1261. Octet 2 gets the QR bit and octet 3 loses its low four bits, the rcode, so
            // only the identifier is wrong.
            message[1] ^= 0x55;
            message[2] |= 0x80;  // a response, with rcode 0
            message[3] &= 0xF0;
            break;
        }
        std::vector<uint8_t> frame = CDnsTcpFraming::Frame(message);
        if (m_mode == Mode::CloseEarly)
            frame.resize(7);
        send(client, reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()), 0);
        // Ends the sending side so the client sees end of stream after the reply, then reads until
        // the client closes or the server stops.
        shutdown(client, SD_SEND);
        while (!m_server.Stopping() && recv(client, reinterpret_cast<char*>(buffer), sizeof buffer, 0) > 0)
            ;
    }

    Mode m_mode;
    // Atomics, because Serve counts on the server's thread while the test reads them.
    std::atomic<int> m_connections{0};
    std::atomic<int> m_requests{0};
    // Last: its thread serves with the members above.
    CLoopbackServer m_server{[this](SOCKET client) { Serve(client); }};
};

class Zone : public ZoneFixture {
protected:
    Winsock m_winsock;
};

}  // namespace

TEST_F(Zone, AccountAndZoneKeepTheirValuesInEveryStore)
{
    // Method 2 with a server of the form "host@domain", a key name and a secret, so every field
    // holds a value that is not a default.
    CDnsAccount* account = AddAccount(L"ns1", L"ns1.example.org@example.org", 5353, 2, L"key", L"c2VjcmV0");
    account->SetIncluded(false);
    CZone* zone = AddZone(account, L"example.org", L"web; ftp", true, 600);
    zone->GetAddressSettings().alternateAddress = L"203.0.113.1";
    zone->GetAddressSettings().offlineAddress = L"203.0.113.2";

    // SCOPED_TRACE names the store that failed. An ASSERT inside the lambda returns only from the
    // lambda, so the later stores are still checked.
    auto check = [](const CItem* list, const char* store) {
        SCOPED_TRACE(store);
        ASSERT_EQ(list->GetChildCount(), 1u);
        const auto* a = dynamic_cast<const CDnsAccount*>(list->GetChild(0));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetLiteralName(), L"ns1");
        EXPECT_EQ(a->GetServer(), L"ns1.example.org@example.org");
        EXPECT_EQ(a->GetPort(), 5353u);
        EXPECT_EQ(a->GetMethod(), 2);
        EXPECT_EQ(a->GetLogin(), L"key");
        EXPECT_EQ(a->GetPassword(), L"c2VjcmV0");
        EXPECT_FALSE(a->IsIncluded());
        ASSERT_EQ(a->GetChildCount(), 1u);
        const auto* z = dynamic_cast<const CZone*>(a->GetChild(0));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->GetZone(), L"example.org");
        // The display name is the zone, not the item name "z-example.orgweb; ftp" that AddZone
        // gives.
        EXPECT_EQ(z->GetDisplayName(), L"example.org");
        EXPECT_EQ(z->GetTypeName(), L"DNS");
        EXPECT_EQ(z->GetHostNames(), L"web; ftp");
        EXPECT_TRUE(z->GetUpdateZone());
        EXPECT_EQ(z->GetTtl(), 600u);
        EXPECT_EQ(z->GetAddressSettings().alternateAddress, L"203.0.113.1");
        EXPECT_EQ(z->GetAddressSettings().offlineAddress, L"203.0.113.2");
    };

    // The binary copy of an identity.
    CIdentity* copy = m_profile.DuplicateIdentity(*m_profile.GetCurrentIdentity());
    ASSERT_NE(copy, nullptr);
    check(copy->GetList(1), "binary");

    // The configuration file.
    CIniFile file;
    m_profile.ExportIdentities(file);
    // The other services get the same factory, so the imported and loaded lists are built as
    // CDnsServers with their accounts.
    tree_test::FakeServices otherServices;
    otherServices.factory = m_services.factory;
    CProfile imported(&otherServices);
    std::wstring badName;
    EXPECT_EQ(imported.ImportIdentities(file, badName), 0u);
    ASSERT_NE(imported.FindIdentity(m_profile.GetCurrentIdentity()->GetLiteralName()), nullptr);
    check(imported.FindIdentity(m_profile.GetCurrentIdentity()->GetLiteralName())->GetList(1), "file");

    // The registry.
    ASSERT_TRUE(m_profile.SaveIdentities());
    CProfile loaded(&otherServices);
    loaded.LoadIdentities();
    check(loaded.GetCurrentIdentity()->GetList(1), "registry");
}

TEST_F(Zone, DefaultsOfANewAccountAndZone)
{
    CDnsAccount* account = AddAccount(L"ns1", L"127.0.0.1", 53);
    // 8 is not a known method, so it is stored as 0.
    account->SetMethod(8);
    EXPECT_EQ(account->GetMethod(), 0) << "an unknown method is unsigned";
    // A zone made directly, without AddZone's values, has a TTL of 86400 and no apex record.
    CZone zone(account, L"z");
    EXPECT_EQ(zone.GetTtl(), 86400u);
    EXPECT_FALSE(zone.GetUpdateZone());
    EXPECT_EQ(CDnsAccount(nullptr, L"a").GetPort(), 53u);
}

TEST_F(Zone, AnAddressThatIsNotOneIsNeverSent)
{
    // The server only gives a port. None of the texts is an IPv4 address: one has three parts, one
    // has an octet of 300, and one is a host name.
    FakeDnsServer server(FakeDnsServer::Mode::Echo);
    CZone* zone = AddZone(AddAccount(L"ns1", L"127.0.0.1", server.Port()), L"example.org", L"web");
    for (const wchar_t* text : {L"203.0.113", L"203.0.113.300", L"ns1.example.org"}) {
        zone->GetAddressSettings().alternateAddress = text;
        ASSERT_TRUE(Update(zone));
        EXPECT_EQ(zone->GetStatus(), kInvalidAddress) << utf::ToUtf8(text);
        EXPECT_NE(zone->GetUpdateError(), 0u);
    }
    // No connection is made for any of them, so the check comes before the server is contacted.
    EXPECT_EQ(server.Connections(), 0);
    // The zone was never updated, so its last address stays 0.0.0.0.
    EXPECT_EQ(zone->GetLastUpdatedAddress(), L"0.0.0.0");
}

TEST_F(Zone, OnlyTheAnswerToTheRequestIsAccepted)
{
    // Both answers arrive, but neither is the response to the request, so both end in
    // ERROR_INVALID_DATA.
    for (auto mode : {FakeDnsServer::Mode::Echo, FakeDnsServer::Mode::WrongId}) {
        FakeDnsServer server(mode);
        // The port in the account name keeps each pass's account distinct.
        CZone* zone = AddZone(AddAccount(L"ns" + std::to_wstring(server.Port()), L"127.0.0.1", server.Port()),
                              L"example.org", L"web");
        ASSERT_TRUE(Update(zone));
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_EQ(zone->GetStatus(), kUpdateFailed);
        EXPECT_EQ(zone->GetUpdateError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_EQ(zone->GetLastUpdatedAddress(), L"0.0.0.0");
    }
}

TEST_F(Zone, AReplyCutShortFails)
{
    FakeDnsServer server(FakeDnsServer::Mode::CloseEarly);
    CZone* zone = AddZone(AddAccount(L"ns1", L"127.0.0.1", server.Port()), L"example.org", L"web");
    ASSERT_TRUE(Update(zone));
    EXPECT_EQ(zone->GetStatus(), kUpdateFailed);
    EXPECT_NE(zone->GetUpdateError(), 0u);
}

TEST_F(Zone, AServerThatNeverAnswersTimesOut)
{
    FakeDnsServer server(FakeDnsServer::Mode::Silent);
    CZone* zone = AddZone(AddAccount(L"ns1", L"127.0.0.1", server.Port()), L"example.org", L"web");
    // Shortens the wait so the test does not sit through the 10 s time-out.
    zone->GetUpdateClient().SetWaitTimeout(300);
    ASSERT_TRUE(Update(zone));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(zone->GetStatus(), kUpdateFailed);
    EXPECT_EQ(zone->GetUpdateError(), static_cast<DWORD>(WSAETIMEDOUT));
    EXPECT_EQ(zone->GetStatistics().attempts, 1u);
    EXPECT_EQ(zone->GetStatistics().successes, 0u);
    EXPECT_TRUE(m_lan.IsFailed(zone));
}

TEST_F(Zone, CancelEndsAWaitingReceiveAtOnce)
{
    FakeDnsServer server(FakeDnsServer::Mode::Silent);
    CZone* zone = AddZone(AddAccount(L"ns1", L"127.0.0.1", server.Port()), L"example.org", L"web");
    ASSERT_TRUE(zone->BeginUpdate(m_lan, true));
    // Once the server holds the request, the worker is waiting in its receive when Cancel runs.
    ASSERT_TRUE(m_services.PumpUntil([&] { return server.Requests() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    zone->Cancel();
    ASSERT_TRUE(WaitForEnd(zone));
    // Less than 5 s shows that the cancel ended the receive rather than the 10 s time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "not the 10 s time-out";
    EXPECT_EQ(zone->GetStatus(), kCancelled);
    EXPECT_EQ(zone->GetUpdateError(), static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_EQ(zone->GetStatistics().attempts, 0u) << "a cancelled update is not counted";
}

TEST_F(Zone, LateCancelDoesNotEndTheNextUpdate)
{
    FakeDnsServer server(FakeDnsServer::Mode::Silent);
    CZone* zone = AddZone(AddAccount(L"ns1", L"127.0.0.1", server.Port()), L"example.org", L"web");
    zone->GetUpdateClient().SetWaitTimeout(300);
    ASSERT_TRUE(zone->BeginUpdate(m_lan, true));
    // The worker has reported but its result is not handled yet: the update
    // still counts as running, and the cancel reaches the idle client.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG msg;
    // Waits without removing anything until a message is queued, i.e. until the worker has
    // reported; the result is handled only later, in WaitForEnd.
    while (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && std::chrono::steady_clock::now() < end)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    ASSERT_EQ(zone->GetStatus(), kUpdating);
    // The cancel reaches a client that is no longer receiving.
    zone->Cancel();
    ASSERT_TRUE(WaitForEnd(zone));

    // The server sees a second request, and the new update fails with WSAETIMEDOUT after its 300
    // time-out, not with a cancel.
    ASSERT_TRUE(Update(zone));
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(zone->GetUpdateError(), static_cast<DWORD>(WSAETIMEDOUT)) << "the new update ran until its time-out";
}

TEST_F(Zone, ConnectionFailures)
{
    FakeDnsServer server(FakeDnsServer::Mode::Echo);
    const std::wstring port = std::to_wstring(server.Port());
    struct Case {
        std::wstring server;
        int method;
        DWORD error;   // 0: any
    };
    // The GSS cases lack "@" or a server before it. The third case uses port 1, where nothing
    // listens, so any nonzero error is accepted.
    const Case cases[] = {
        {L"127.0.0.1", 2, ERROR_INVALID_PARAMETER},           // GSS needs server@domain
        {L"@example.org", 2, ERROR_INVALID_PARAMETER},        // ... with a server before the "@"
        {L"127.0.0.1", 0, 0},                                 // closed port (set below)
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        CDnsAccount* account = AddAccount(L"a" + std::to_wstring(i), c.server, i == 2 ? 1 : server.Port(), c.method);
        CZone* zone = AddZone(account, L"example.org", L"web");
        ASSERT_TRUE(Update(zone));
        EXPECT_EQ(zone->GetStatus(), kConnectionFailed);
        if (c.error != 0) {
            EXPECT_EQ(zone->GetUpdateError(), c.error);
        } else {
            EXPECT_NE(zone->GetUpdateError(), 0u);
        }
    }
    // None of the cases reached the fake server, so the two GSS server texts are refused before
    // any connection is made.
    EXPECT_EQ(server.Connections(), 0);
}
