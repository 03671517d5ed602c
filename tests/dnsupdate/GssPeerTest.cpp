// GSS-TSIG against BIND named and an MIT Kerberos KDC: the update client's
// own key exchange through the system's "Negotiate" package with the ticket
// of tester@EXAMPLE.TEST (from kinit in dns-peers.sh), then its signed update
// of gss.test.
#include "dnsupdate/DnsUpdate.h"
#include "dnsupdate/SspiSession.h"
#include "tests/dnsupdate/DnsPeers.h"
#include "tests/support/Winsock.h"

namespace {

class GssPeer : public DnsPeerFixture {
protected:
    Winsock m_winsock;
};

bool RunsUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace

TEST_F(GssPeer, KeyExchangeThenSignedUpdate)
{
    CDnsUpdate client;
    client.SetSecurity(CDnsUpdate::kGss, L"", L"");
    ASSERT_TRUE(client.Connect(L"127.0.0.1@gss.test", m_peers.port)) << client.GetError();
    EXPECT_TRUE(client.UpdateZone(L"gss.test", L"host-win", false, 0xC6336409, 600))  // 198.51.100.9
        << "error " << client.GetError() << ", response code " << client.GetResponseCode();
    EXPECT_EQ(client.GetError(), 0u);
    EXPECT_EQ(client.GetResponseCode(), 0);
    if (RunsUnderWine()) {
        // Wine's Negotiate package does not say which package it used.
        EXPECT_TRUE(client.GetSecurityPackage().empty());
    } else {
        EXPECT_FALSE(client.GetSecurityPackage().empty());
    }
    client.Close();

    EXPECT_EQ(DigAddresses("host-win.gss.test"), "198.51.100.9\n");
}

TEST_F(GssPeer, UnknownServerFailsNegotiation)
{
    CSspiSession session;
    std::vector<uint8_t> token;
    bool complete = true;
    EXPECT_NE(session.Step(L"DNS/nobody.example.test", {}, token, complete), 0u);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(token.empty());
}
