// GSS-TSIG against BIND named and an MIT Kerberos KDC: the key exchange
// through the "Negotiate" package with the ticket of tester@EXAMPLE.TEST
// (from kinit in dns-peers.sh), then a signed update of gss.test.
#include "dnsupdate/GssContext.h"
#include "dnsupdate/SrvRecord.h"
#include "dnsupdate/TkeyRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "tests/dnsupdate/DnsPeers.h"
#include "util/FormatText.h"

#include <objbase.h>

namespace {

using GssPeer = DnsPeerFixture;

std::wstring NewKeyName()
{
    GUID guid{};
    EXPECT_EQ(CoCreateGuid(&guid), S_OK);
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    std::wstring name(text);
    return name.substr(1, name.size() - 2);  // without the braces
}

bool RunsUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string Status(const CGssContext& context)
{
    return utf::ToUtf8(FormatText(L"status 0x%08X, last error %lu", static_cast<unsigned>(context.GetLastStatus()),
                                  GetLastError()));
}

}  // namespace

TEST_F(GssPeer, KeyExchangeThenSignedUpdate)
{
    CPeerSocket socket(SOCK_STREAM);
    ASSERT_TRUE(socket.Connect(m_peers.port));

    // The server to authenticate: the target of the domain's LDAP service.
    CDnsPacket srvQuery(dns::kOpcodeQuery, L"_ldap._tcp.gss.test", dns::kTypeSrv);
    auto srvReply = Exchange(socket, srvQuery);
    ASSERT_TRUE(srvReply);
    ASSERT_FALSE(srvReply->m_answers.empty());
    auto* srv = dynamic_cast<CSrvRecord*>(srvReply->m_answers[0].get());
    ASSERT_NE(srv, nullptr);
    const std::wstring principal = L"DNS/" + srv->m_target;
    EXPECT_EQ(principal, L"DNS/ns1.example.test");

    const std::wstring keyName = NewKeyName();  // upper case, sent in lower case
    CGssContext context(keyName);
    CBinaryBuffer token;
    std::optional<CDnsPacket> lastReply;
    for (int step = 0; step < 8; ++step) {
        if (!token.Empty()) {
            CDnsPacket query(dns::kOpcodeQuery, keyName, dns::kTypeTkey);
            query.m_answers.push_back(std::make_unique<CTkeyRecord>(keyName, dns::kAlgorithmGss, token.Bytes(),
                                                                   CSecurityContext::SystemClock()));
            lastReply = Exchange(socket, query);
            ASSERT_TRUE(lastReply);
            ASSERT_TRUE(lastReply->IsReplyTo(query));
            ASSERT_EQ(lastReply->GetResponseCode(), 0);
            ASSERT_FALSE(lastReply->m_answers.empty());
            auto* tkey = dynamic_cast<CTkeyRecord*>(lastReply->m_answers[0].get());
            ASSERT_NE(tkey, nullptr);
            token = tkey->m_keyData;
        }
        ASSERT_TRUE(context.Negotiate(principal, token)) << Status(context);
        if (context.GetLastStatus() == SEC_E_OK)
            break;
        ASSERT_EQ(context.GetLastStatus(), SEC_I_CONTINUE_NEEDED);
    }
    ASSERT_TRUE(context.IsEstablished());
    ASSERT_TRUE(lastReply) << "the context completed without the server's answer";
    if (RunsUnderWine()) {
        // Wine's Kerberos package answers neither the package nor the names
        // of a context (stubs that fail): both stay empty.
        EXPECT_TRUE(context.GetPackageName().empty());
    } else {
        EXPECT_FALSE(context.GetPackageName().empty());
        EXPECT_NE(context.GetUserName().find(L"tester"), std::wstring::npos) << utf::ToUtf8(context.GetUserName());
    }

    // The server signed its last key exchange answer with the new context.
    int code = -1;
    EXPECT_TRUE(context.Verify(*lastReply, code)) << Status(context);
    EXPECT_EQ(code, 0);

    CDnsPacket update = AddressUpdate(L"gss.test", L"host-win.gss.test", 0xC6336409);  // 198.51.100.9
    ASSERT_TRUE(context.Sign(update)) << Status(context);
    auto reply = Exchange(socket, update);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->IsReplyTo(update));
    ASSERT_EQ(reply->GetResponseCode(), 0);
    EXPECT_TRUE(context.Verify(*reply, code)) << Status(context);
    EXPECT_EQ(code, 0);

    EXPECT_EQ(DigAddresses("host-win.gss.test"), "198.51.100.9\n");
}

TEST_F(GssPeer, UnknownServerFailsNegotiation)
{
    CGssContext context(NewKeyName());
    CBinaryBuffer token;
    EXPECT_FALSE(context.Negotiate(L"DNS/nobody.example.test", token));
    EXPECT_NE(context.GetLastStatus(), SEC_E_OK);
    EXPECT_FALSE(context.IsEstablished());
}

TEST(GssContext, AsksForMutualAuthenticationNeverDelegation)
{
    EXPECT_EQ(CGssContext::kRequestFlags & ISC_REQ_DELEGATE, 0u);
    EXPECT_NE(CGssContext::kRequestFlags & ISC_REQ_MUTUAL_AUTH, 0u);
    EXPECT_NE(CGssContext::kRequestFlags & ISC_REQ_INTEGRITY, 0u);
}
