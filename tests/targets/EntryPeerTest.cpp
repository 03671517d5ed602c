// Directory entries updated through the item's own path (BeginUpdate, the
// worker, the completion message) against the real slapd servers of
// ldap-peers.sh: the attribute replaced, over TLS and in clear text when the
// account allows it; the server's refusals with their codes and texts; a
// server that never answers; and what crosses the wire, seen through a
// relay, with the password never in it when the server offers TLS.
#include "targets/TargetRules.h"
#include "tests/support/Winsock.h"
#include "tests/targets/EntryFixture.h"
#include "tests/targets/TcpRelay.h"
#include "tests/targets/TargetPeers.h"
#include "util/Utf.h"

#include <chrono>

using namespace item_rules;
using namespace target_rules;

namespace {

constexpr wchar_t kWriter[] = L"cn=writer,dc=example,dc=test";
constexpr wchar_t kWriterPassword[] = L"writer-secret";

class EntryPeer : public EntryFixture {
protected:
    void SetUp() override
    {
        auto values = LoadPeersEnv(QX_LDAP_PEERS_DIR);
        ASSERT_FALSE(values["QX_LDAP_PLAIN_PORT"].empty())
            << "no test peers: run the test through CTest, whose fixture ldap_peers starts them";
        m_plainPort = static_cast<uint16_t>(std::stoi(values["QX_LDAP_PLAIN_PORT"]));
        m_tlsPort = static_cast<uint16_t>(std::stoi(values["QX_LDAP_TLS_PORT"]));
        m_ldapsPort = static_cast<uint16_t>(std::stoi(values["QX_LDAPS_PORT"]));
        RunPeersCommand(QX_LDAP_PEERS_SCRIPT, QX_LDAP_PEERS_DIR, "reset", "reset.done", "reset.done");
        m_environment.timeoutSeconds = 10;
        m_services.debug = true;
    }

    // The values of ipHostNumber in cn=home, as ldapsearch reads them.
    std::string Published()
    {
        return RunPeersCommand(QX_LDAP_PEERS_SCRIPT, QX_LDAP_PEERS_DIR, "get", "published", "published");
    }

    bool Logged(const std::wstring& text) const
    {
        for (const auto& line : m_services.log)
            if (line.text.find(text) != std::wstring::npos)
                return true;
        return false;
    }

    Winsock m_winsock;
    uint16_t m_plainPort = 0;
    uint16_t m_tlsPort = 0;
    uint16_t m_ldapsPort = 0;
};

TEST_F(EntryPeer, ReplacesTheAttributeOverEveryKindOfConnection)
{
    struct Case {
        const char* what;
        uint16_t port;
        CLDAP::Security security;
        const wchar_t* logged;
    } cases[] = {
        {"StartTLS", m_tlsPort, {false, false, true}, L"over TLS"},
        {"LDAPS", m_ldapsPort, {true, false, true}, L"over TLS"},
        {"clear text, allowed", m_plainPort, {false, true, false}, L"without TLS"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_services.log.clear();
        RunPeersCommand(QX_LDAP_PEERS_SCRIPT, QX_LDAP_PEERS_DIR, "reset", "reset.done", "reset.done");
        CEntry* entry = AddEntry(AddAccount(L"a" + std::to_wstring(++n), c.port, kWriter, kWriterPassword,
                                            c.security));
        ASSERT_TRUE(Update(entry));
        EXPECT_EQ(entry->GetStatus(), kUpToDate) << utf::ToUtf8(entry->GetErrorText());
        EXPECT_EQ(entry->GetUpdateError(), 0u);
        EXPECT_TRUE(Logged(c.logged));
        if (c.port != m_plainPort)
            continue;  // the TLS server holds its own copy of the directory
        EXPECT_EQ(Published(), "203.0.113.7\n");
    }
}

TEST_F(EntryPeer, GoingOfflineWritesTheOfflineValue)
{
    CEntry* entry = AddEntry(AddAccount(L"a", m_plainPort, kWriter, kWriterPassword, {false, true, false}));
    entry->GetAddressSettings().offlineAddress = L"192.0.2.99";
    ASSERT_TRUE(Update(entry));
    ASSERT_EQ(entry->GetStatus(), kUpToDate);
    m_lan.address.clear();
    m_lan.online = false;
    ASSERT_TRUE(Update(entry));
    EXPECT_EQ(entry->GetStatus(), kUpToDate) << utf::ToUtf8(entry->GetErrorText());
    EXPECT_EQ(Published(), "192.0.2.99\n");
}

TEST_F(EntryPeer, RefusalsGiveTheirCodeStatusAndText)
{
    struct Case {
        const wchar_t* bindName;
        const wchar_t* password;
        const wchar_t* dn;
        DWORD error;
        int status;
        const char* text;
    } cases[] = {
        {kWriter, L"wrong", L"cn=home,ou=hosts,dc=example,dc=test", 49, kConnectionFailed, "Invalid Credentials (49)"},
        {kWriter, kWriterPassword, L"cn=nowhere,ou=hosts,dc=example,dc=test", 32, kUpdateFailed, "No Such Object (32)"},
        {L"cn=reader,dc=example,dc=test", L"reader-secret", L"cn=home,ou=hosts,dc=example,dc=test", 50,
         kUpdateFailed, "Insufficient Rights (50)"},
        // Anonymous: no password to protect, so clear text is fine; the
        // directory refuses the anonymous write.
        {L"", L"", L"cn=home,ou=hosts,dc=example,dc=test", 8, kUpdateFailed, "Strong Authentication Required (8)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CEntry* entry = AddEntry(AddAccount(L"a" + std::to_wstring(++n), m_plainPort, c.bindName, c.password,
                                            {false, true, false}),
                                 c.dn);
        ASSERT_TRUE(Update(entry));
        EXPECT_EQ(entry->GetStatus(), c.status);
        EXPECT_EQ(entry->GetUpdateError(), c.error);
        EXPECT_EQ(utf::ToUtf8(entry->GetErrorText()), c.text);
    }
    EXPECT_EQ(Published(), "192.0.2.1\n");
}

TEST_F(EntryPeer, TwoEntriesOfOneAccountEachUseTheirOwnSession)
{
    CLdapAccount* account = AddAccount(L"a", m_plainPort, kWriter, kWriterPassword, {false, true, false});
    CEntry* first = AddEntry(account);
    CEntry* second = AddEntry(account, L"cn=nowhere,ou=hosts,dc=example,dc=test");
    ASSERT_TRUE(first->BeginUpdate(m_lan, true));
    ASSERT_TRUE(second->BeginUpdate(m_lan, true));
    ASSERT_TRUE(WaitForEnd(first));
    ASSERT_TRUE(WaitForEnd(second));
    EXPECT_EQ(first->GetStatus(), kUpToDate);
    EXPECT_EQ(second->GetUpdateError(), 32u);
    EXPECT_FALSE(first->GetConnection().HasSession());
    EXPECT_FALSE(second->GetConnection().HasSession());
}

// What goes over the wire, seen by a relay in front of the server.
TEST_F(EntryPeer, PasswordNeverCrossesInClearTextWhenTheServerOffersTls)
{
    const std::string password = utf::ToUtf8(kWriterPassword);
    {
        // TLS offered: the bind runs inside it.
        TcpRelay relay(m_tlsPort);
        CEntry* entry = AddEntry(AddAccount(L"tls", relay.Port(), kWriter, kWriterPassword, {false, true, true}));
        ASSERT_TRUE(Update(entry));
        EXPECT_EQ(entry->GetStatus(), kUpToDate) << utf::ToUtf8(entry->GetErrorText());
        EXPECT_FALSE(relay.Saw(password));
        EXPECT_FALSE(relay.Saw("cn=writer"));  // the bind name is inside TLS too
        EXPECT_TRUE(relay.Saw("1.3.6.1.4.1.1466.20037"));  // StartTLS was asked for
    }
    {
        // No TLS offered and clear text not allowed: no bind at all.
        TcpRelay relay(m_plainPort);
        CEntry* entry = AddEntry(AddAccount(L"plain", relay.Port(), kWriter, kWriterPassword));
        ASSERT_TRUE(Update(entry));
        EXPECT_EQ(entry->GetStatus(), kConnectionFailed);
        EXPECT_EQ(entry->GetUpdateError(), kErrorNoTls);
        EXPECT_NE(entry->GetErrorText().find(L"clear text"), std::wstring::npos);
        EXPECT_FALSE(relay.Saw(password));
    }
    {
        // Allowed by the user: the relay sees it (the capture works).
        TcpRelay relay(m_plainPort);
        CEntry* entry = AddEntry(AddAccount(L"allowed", relay.Port(), kWriter, kWriterPassword, {false, true, false}));
        ASSERT_TRUE(Update(entry));
        EXPECT_EQ(entry->GetStatus(), kUpToDate);
        EXPECT_TRUE(relay.Saw(password));
    }
    for (const auto& line : m_services.log)
        EXPECT_EQ(line.text.find(kWriterPassword), std::wstring::npos) << utf::ToUtf8(line.text);
}

// The test certificate is self-signed: no system trusts it. Where the
// library lets the program check it, the check refuses it; where it does
// not (Wine's), the session is not trusted either. Either way the password
// is not sent.
TEST_F(EntryPeer, AnUntrustedCertificateFailsUnlessTheAccountIgnoresIt)
{
    const std::string password = utf::ToUtf8(kWriterPassword);
    for (bool ldaps : {false, true}) {
        SCOPED_TRACE(ldaps ? "LDAPS" : "StartTLS");
        TcpRelay relay(ldaps ? m_ldapsPort : m_tlsPort);
        CEntry* entry = AddEntry(AddAccount(ldaps ? L"s" : L"t", relay.Port(), kWriter, kWriterPassword,
                                            {ldaps, true, false}));
        ASSERT_TRUE(Update(entry));
        EXPECT_EQ(entry->GetStatus(), kConnectionFailed);
        EXPECT_NE(entry->GetUpdateError(), 0u);
        EXPECT_FALSE(entry->GetErrorText().empty());
        EXPECT_FALSE(relay.Saw(password));
        EXPECT_FALSE(relay.Saw("cn=writer"));
    }
}

TEST_F(EntryPeer, ADeadServerGivesUpByTheTimeOut)
{
    TcpRelay dead(0);
    m_environment.timeoutSeconds = 2;
    CEntry* entry = AddEntry(AddAccount(L"dead", dead.Port(), kWriter, kWriterPassword, {false, true, false}));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Update(entry));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(entry->GetStatus(), kTimedOut);
    EXPECT_EQ(entry->GetUpdateError(), kLdapTimeout);
    EXPECT_LT(took, std::chrono::seconds(6));
    EXPECT_FALSE(entry->GetConnection().HasSession());
}

TEST_F(EntryPeer, CancelEndsAnUpdateWaitingOnADeadServer)
{
    TcpRelay dead(0);
    m_environment.timeoutSeconds = 60;
    CEntry* entry = AddEntry(AddAccount(L"dead", dead.Port(), kWriter, kWriterPassword, {false, true, false}));
    ASSERT_TRUE(entry->BeginUpdate(m_lan, true));
    Sleep(300);
    const auto start = std::chrono::steady_clock::now();
    entry->Cancel();
    ASSERT_TRUE(WaitForEnd(entry));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(entry->GetStatus(), kCancelled);
    EXPECT_EQ(entry->GetUpdateError(), kErrorCancelled);

    // The program-wide cancel event ends it too.
    ASSERT_TRUE(entry->BeginUpdate(m_lan, true));
    Sleep(300);
    m_environment.SignalCancel();
    ASSERT_TRUE(WaitForEnd(entry));
    EXPECT_EQ(entry->GetStatus(), kCancelled);
}

}  // namespace
