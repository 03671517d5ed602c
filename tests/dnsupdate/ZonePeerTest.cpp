// Zones updated through the item's own path (BeginUpdate, the worker, the
// completion message) against the real BIND named of dns-peers.sh: unsigned,
// HMAC-MD5 and GSS-TSIG updates, going offline, and the server's refusals.
// Where nsupdate can make the same update, the records named holds afterwards
// must be the same as after nsupdate's.
#include "config/Registry.h"
#include "dnsupdate/DnsUpdate.h"
#include "tests/dnsupdate/DnsPeers.h"
#include "tests/dnsupdate/ZoneFixture.h"
#include "tests/support/Winsock.h"

#include <fstream>

using namespace item_rules;

namespace {

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// Each test starts from the peers that LoadPeers reports, and gets one address record per test so
// that its records can be compared with those that nsupdate makes.
class ZonePeer : public ZoneFixture {
protected:
    void SetUp() override
    {
        auto peers = LoadPeers();
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs without a
        // port, key name and secret to use.
        ASSERT_TRUE(peers) << "no test peers: run the test through CTest, whose fixture dns_peers starts them";
        m_peers = *peers;
    }

    // The address records named holds for the names (dig answer lines,
    // each run of blanks and tabs made one blank).
    std::string Records(const std::vector<std::string>& names)
    {
        std::string text;
        for (char c : PeersCommand("records", "zone-records " + Join(names), "zone-records")) {
            const bool blank = c == ' ' || c == '\t';
            if (!blank || (!text.empty() && text.back() != ' '))
                text += blank ? ' ' : c;
        }
        return text;
    }

    // Runs the nsupdate commands (signed with the HMAC key, over TCP); true
    // when nsupdate succeeded.
    bool NsUpdate(const std::string& commands)
    {
        // The file is written at this path with "Z:" before it, while the peers command is given
        // the path without that prefix.
        const std::string script = QX_DNS_PEERS_DIR "/zone-script.nsu";
        {
            std::ofstream out("Z:" + script, std::ios::binary);
            // nsupdate only sends the queued commands on "send". The inner scope closes the stream
            // before the command runs, so the file is complete.
            out << commands << "send\n";
        }
        // Success is only the exact output "0\n".
        return PeersCommand("nsupdate", script + " zone-nsupdate", "zone-nsupdate") == "0\n";
    }

    // Builds one "update delete <name> A" line per name, which removes every A record of that
    // name.
    static std::string DeleteAll(const std::vector<std::string>& names)
    {
        std::string commands;
        for (const std::string& name : names)
            commands += "update delete " + name + " A\n";
        return commands;
    }

    // Updates the zone, then makes nsupdate do the same update from nothing:
    // named must hold the same records after both.
    void ExpectSameAsNsUpdate(CZone* zone, const std::vector<std::string>& names, const std::string& address,
                              DWORD ttl)
    {
        // Clears the names first so that our update starts from nothing, as nsupdate's will.
        ASSERT_TRUE(NsUpdate(DeleteAll(names)));
        ASSERT_TRUE(Update(zone));
        ASSERT_EQ(zone->GetStatus(), kUpToDate) << utf::ToUtf8(zone->GetErrorText());
        const std::string ours = Records(names);
        for (const std::string& name : names)
            EXPECT_NE(ours.find(name + ". " + std::to_string(ttl) + " IN A " + address + "\n"), std::string::npos)
                << ours;

        ASSERT_TRUE(NsUpdate(DeleteAll(names)));
        // The records must be empty again, so that nsupdate's result cannot inherit ours.
        ASSERT_EQ(Records(names), "");
        std::string commands;
        for (const std::string& name : names)
            commands += "update delete " + name + " A\nupdate add " + name + " " + std::to_string(ttl) + " A " +
                        address + "\n";
        ASSERT_TRUE(NsUpdate(commands));
        // The whole collapsed answer text, with its order, must match ours.
        EXPECT_EQ(Records(names), ours);
    }

    Winsock m_winsock;
    Peers m_peers;
};

}  // namespace

TEST_F(ZonePeer, TsigUpdateSetsTheRecordsAsNsupdateDoes)
{
    // Method 1 signs with the peers' HMAC key name and secret, the same key nsupdate uses.
    CDnsAccount* account = AddAccount(L"ns1", L"127.0.0.1", m_peers.port, 1, m_peers.keyName, m_peers.secret);
    // The two host names separated by ";" each become a name under example.test.
    CZone* zone = AddZone(account, L"example.test", L"tsig-a; tsig-b", false, 600);
    // The update sends the address that the connection reports.
    m_lan.address = L"198.51.100.21";
    ExpectSameAsNsUpdate(zone, {"tsig-a.example.test", "tsig-b.example.test"}, "198.51.100.21", 600);
    EXPECT_EQ(zone->GetUpdateError(), 0u);
    EXPECT_EQ(zone->GetLastUpdatedAddress(), L"198.51.100.21");
    EXPECT_EQ(zone->GetStatistics().attempts, 1u);
    EXPECT_EQ(zone->GetStatistics().successes, 1u);
    EXPECT_EQ(m_lan.done, 1);
    EXPECT_FALSE(m_lan.IsFailed(zone));
}

// Each algorithm of today's keys: named takes the update only when its
// signature is right, and the update succeeds only when the signature of
// named's answer checks out too. A key used under another algorithm than
// its own is refused.
TEST_F(ZonePeer, TsigUpdatesWithEveryHmacAlgorithm)
{
    // Every case uses the peers' one secret. Only the method and the key name change, and the last
    // two cases pair a key with an algorithm that is not its own.
    const struct {
        int method;
        const wchar_t* key;
        bool accepted;
    } cases[] = {
        {CDnsUpdate::kHmacSha1, L"key-hmac-sha1", true},
        {CDnsUpdate::kHmacSha224, L"key-hmac-sha224", true},
        {CDnsUpdate::kHmacSha256, L"key-hmac-sha256", true},
        {CDnsUpdate::kHmacSha384, L"key-hmac-sha384", true},
        {CDnsUpdate::kHmacSha512, L"key-hmac-sha512", true},
        {CDnsUpdate::kHmacSha256, L"key-hmac-sha512", false},
        {CDnsUpdate::kHmac, L"key-hmac-sha256", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(utf::ToUtf8(c.key) + " as method " + std::to_string(c.method));
        // A separate host per case (alg-1, alg-2, …) keeps the records of one case out of the
        // others; a refused case must leave its host empty.
        const std::wstring host = L"alg-" + std::to_wstring(++n);
        CDnsAccount* account =
            AddAccount(L"ns-" + host, L"127.0.0.1", m_peers.port, c.method, c.key, m_peers.secret);
        CZone* zone = AddZone(account, L"example.test", host, false, 600);
        m_lan.address = L"198.51.100." + std::to_wstring(30 + n);
        // The result is not asserted: a refused update still ends, and the status check below
        // decides the case.
        Update(zone);
        const std::string name = utf::ToUtf8(host) + ".example.test";
        if (c.accepted) {
            EXPECT_EQ(zone->GetStatus(), kUpToDate) << utf::ToUtf8(zone->GetErrorText());
            EXPECT_EQ(DigAddresses(name), utf::ToUtf8(m_lan.address) + "\n");
        } else {
            EXPECT_NE(zone->GetStatus(), kUpToDate);
            EXPECT_EQ(DigAddresses(name), "");
        }
    }
}

TEST_F(ZonePeer, UnsignedUpdateOfTheZoneAndItsHostsAsNsupdateDoes)
{
    CZone* zone = AddZone(AddAccount(L"open", L"localhost", m_peers.port), L"open.test", L"www", true, 3600);
    m_lan.address = L"198.51.100.22";
    ExpectSameAsNsUpdate(zone, {"open.test", "www.open.test"}, "198.51.100.22", 3600);
}

TEST_F(ZonePeer, GoingOfflineReplacesOrDeletesTheRecords)
{
    CDnsAccount* account = AddAccount(L"ns1", L"127.0.0.1", m_peers.port, 1, m_peers.keyName, m_peers.secret);
    CZone* zone = AddZone(account, L"example.test", L"offline", false, 300);
    const std::vector<std::string> name = {"offline.example.test"};
    m_lan.address = L"198.51.100.23";
    ASSERT_TRUE(Update(zone));
    ASSERT_EQ(zone->GetStatus(), kUpToDate);
    EXPECT_EQ(DigAddresses(name[0]), "198.51.100.23\n");

    // Without an offline address, an offline update writes 0.0.0.0.
    m_lan.online = false;
    ASSERT_TRUE(Update(zone));
    ASSERT_EQ(zone->GetStatus(), kUpToDate);
    EXPECT_EQ(DigAddresses(name[0]), "0.0.0.0\n");

    // A configured offline address takes the place of 0.0.0.0.
    zone->GetAddressSettings().offlineAddress = L"192.0.2.99";
    ASSERT_TRUE(Update(zone));
    ASSERT_EQ(zone->GetStatus(), kUpToDate);
    EXPECT_EQ(DigAddresses(name[0]), "192.0.2.99\n");

    zone->GetAddressSettings().offlineAddress.clear();
    // With DelOfflineRR set to 1, the offline update deletes the records instead, yet the last
    // updated address still reads 0.0.0.0.
    ASSERT_TRUE(CRegistry::WriteNumber(L"Options", L"DelOfflineRR", 1));
    ASSERT_TRUE(Update(zone));
    ASSERT_EQ(zone->GetStatus(), kUpToDate);
    EXPECT_EQ(Records(name), "");
    EXPECT_EQ(zone->GetLastUpdatedAddress(), L"0.0.0.0");

    // Online again: the option does not touch an online update.
    m_lan.online = true;
    ASSERT_TRUE(Update(zone));
    EXPECT_EQ(DigAddresses(name[0]), "198.51.100.23\n");
}

TEST_F(ZonePeer, ServerRefusalsFailWithTheirCode)
{
    struct Case {
        const char* what;
        int method;
        std::wstring secret;
        DWORD error;
        const wchar_t* text;
    };
    // The expected error is 9000 plus the rcode shown in the text: BADSIG 16 gives 9016 and
    // REFUSED 5 gives 9005. The first case keeps the peers' key name but uses another secret.
    const Case cases[] = {
        {"wrong key", 1, L"d3Jvbmcgc2VjcmV0IGtleQ==", 9016, L"(BADSIG, 16)"},
        {"unsigned update of a signed zone", 0, L"", 9005, L"(REFUSED, 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account name comes from the case text, so the cases get separate accounts. Both
        // update the same host "refused".
        CDnsAccount* account =
            AddAccount(utf::FromUtf8(c.what), L"127.0.0.1", m_peers.port, c.method, m_peers.keyName, c.secret);
        CZone* zone = AddZone(account, L"example.test", L"refused", false, 300);
        ASSERT_TRUE(Update(zone));
        EXPECT_EQ(zone->GetStatus(), kUpdateFailed);
        EXPECT_EQ(zone->GetUpdateError(), c.error);
        EXPECT_NE(zone->GetErrorText().find(c.text), std::wstring::npos) << utf::ToUtf8(zone->GetErrorText());
        EXPECT_EQ(zone->GetStatistics().successes, 0u);
        EXPECT_TRUE(m_lan.IsFailed(zone));
        const auto errorLine = std::find_if(m_services.log.begin(), m_services.log.end(), [](const auto& line) {
            return line.level == CItemServices::LogLevel::Error;
        });
        EXPECT_NE(errorLine, m_services.log.end()) << "a refused update is logged as an error";
    }
    // Neither refused update may leave a record.
    EXPECT_EQ(DigAddresses("refused.example.test"), "");
}

TEST_F(ZonePeer, GssTsigUpdateWithTheUsersTicket)
{
    // Method 2 takes no key or secret. The server text is "server@domain" with blanks around the
    // parts, and the domain is read as gss.test, as checked below.
    CDnsAccount* account = AddAccount(L"kdc", L" 127.0.0.1 @ gss.test ", m_peers.port, 2);
    // Apex is true, so gss.test also gets the address.
    CZone* zone = AddZone(account, L"gss.test", L"gss-host", true, 300);
    m_lan.address = L"198.51.100.24";
    ASSERT_TRUE(Update(zone));
    EXPECT_EQ(zone->GetStatus(), kUpToDate) << utf::ToUtf8(zone->GetErrorText());
    EXPECT_EQ(zone->GetUpdateError(), 0u);
    EXPECT_EQ(zone->GetUpdateClient().GetDomain(), L"gss.test");
    EXPECT_EQ(DigAddresses("gss-host.gss.test"), "198.51.100.24\n");
    EXPECT_EQ(DigAddresses("gss.test"), "198.51.100.24\n");

    // A domain without the domain controller's service record.
    CZone* other = AddZone(AddAccount(L"nodc", L"127.0.0.1@open.test", m_peers.port, 2), L"gss.test", L"x");
    ASSERT_TRUE(Update(other));
    EXPECT_EQ(other->GetStatus(), kUpdateFailed);
    EXPECT_EQ(other->GetUpdateError(), 9501u);
}
