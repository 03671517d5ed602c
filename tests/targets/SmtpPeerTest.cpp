// The mail client against aiosmtpd (smtp-peer.py, started by the
// smtp_peer fixture): each login method, the refusals, TLS with its
// certificate check, what crosses the wire, and the message as Python's
// e-mail parser reads it.
#include "targets/SMTP.h"
#include "tests/support/Winsock.h"
#include "tests/targets/SmtpPeer.h"
#include "util/Base64.h"
#include "util/Utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace smtp_peer;

std::unique_ptr<CSMTPMessage> Message(const std::wstring& to = L"ann@example.test")
{
    auto message = std::make_unique<CSMTPMessage>();
    message->SetFrom({L"Jos\u00E9 Quorvex", L"sender@example.test"});
    message->AddTo({L"Ann \u00C4rger", to});
    message->SetSubject(L"Gr\u00FC\u00DFe: 198.51.100.4");
    message->SetMime();
    message->GetRoot().SetText(L"Address: 198.51.100.4");
    return message;
}

class SmtpPeerTest : public ::testing::Test {
protected:
    // A client for a server of the peer, logged in as the peer's user.
    void Configure(CSMTP& client, const char* server, const wchar_t* password = kPassword)
    {
        // Port reads peer.env afresh on each call and fails if the named server is missing.
        client.SetServer(L"127.0.0.1", Port(server));
        client.SetCredentials(L"user", password);
        client.SetTimeoutSeconds(10);
        // Every log line is kept so tests can check that no password part was logged.
        client.SetLog([this](const std::wstring& line) { log.push_back(line); });
    }

    Winsock m_winsock;
    std::vector<std::wstring> log;
};

TEST_F(SmtpPeerTest, CramMd5WithoutTlsAndTheMessageAsParsed)
{
    // The capture file keeps growing across tests, so its size is taken now and only the bytes
    // after it are checked.
    const std::string wireBefore = ReadAll(kPeerDir + "/allwire.bin");
    CSMTP client;
    Configure(client, "allwire");
    ASSERT_TRUE(client.OpenSession()) << client.GetLastErrorText();
    auto message = Message();
    // A body with every line the stream must carry safely: a lone dot, a
    // line starting with one, a long line whose soft breaks fall before
    // dots, and letters beyond ASCII.
    const std::wstring longLine = L"x" + std::wstring(74, L'y') + L"." + std::wstring(80, L'.');
    const std::wstring body = L"Line one\r\n.\r\n.starts with a dot\r\n" + longLine + L"\r\n\u00E4\u00F6\u00FC \u20AC end";
    message->GetRoot().SetText(body);
    ASSERT_TRUE(client.SendMail(*message)) << client.GetLastErrorText();
    EXPECT_TRUE(client.CloseSession());

    // The wire-recording server files its mail under "all", as the TLS one files under "tls".
    const auto mail = LastMail("all");
    ASSERT_FALSE(mail.empty());
    EXPECT_EQ(mail.at("mailfrom"), "sender@example.test");
    EXPECT_EQ(mail.at("rcpts"), "ann@example.test");
    EXPECT_EQ(mail.at("subject"), utf::ToUtf8(L"Gr\u00FC\u00DFe: 198.51.100.4"));
    EXPECT_EQ(mail.at("from"), utf::ToUtf8(L"Jos\u00E9 Quorvex <sender@example.test>"));
    EXPECT_EQ(mail.at("to"), utf::ToUtf8(L"Ann \u00C4rger <ann@example.test>"));
    EXPECT_EQ(mail.at("type"), "text/plain");
    EXPECT_EQ(mail.at("defects"), "0");
    // The peer writes line ends as the literal characters \r\n, and the body it reads ends with
    // one more CRLF than was set.
    EXPECT_EQ(mail.at("body"), utf::ToUtf8(L"Line one\\r\\n.\\r\\n.starts with a dot\\r\\n" + longLine +
                                           L"\\r\\n\u00E4\u00F6\u00FC \u20AC end\\r\\n"));
    // The Date header must carry a numeric zone with a "+".
    EXPECT_NE(mail.at("date").find(" +"), std::string::npos);

    // CRAM-MD5 sends a digest: neither the password nor its Base64 crosses.
    const std::string wire = ReadAll(kPeerDir + "/allwire.bin").substr(wireBefore.size());
    // The wire must show the CRAM-MD5 command but neither the password nor its Base64.
    EXPECT_NE(wire.find("AUTH CRAM-MD5"), std::string::npos);
    EXPECT_EQ(wire.find("Secret-Pa55"), std::string::npos);
    EXPECT_EQ(wire.find(CBase64::Encode(std::string("Secret-Pa55"))), std::string::npos);
    for (const std::wstring& line : log)
        EXPECT_EQ(line.find(L"Secret"), std::wstring::npos) << line;
}

TEST_F(SmtpPeerTest, HtmlAlternativeArrivesAsTwoParts)
{
    CSMTP client;
    Configure(client, "all");
    ASSERT_TRUE(client.OpenSession()) << client.GetLastErrorText();
    auto message = Message();
    message->SetText(L"plain 198.51.100.4");
    message->AddHtmlAlternative(L"<html><body><p>198.51.100.4 \u00E9</p></body></html>", L"");
    ASSERT_TRUE(client.SendMail(*message)) << client.GetLastErrorText();
    client.CloseSession();
    const auto mail = LastMail("all");
    EXPECT_EQ(mail.at("type"), "multipart/alternative");
    // ReadKeys joins repeated keys with "|", so two parts read as "text/plain|text/html".
    EXPECT_EQ(mail.at("part"), "text/plain|text/html");
    EXPECT_EQ(mail.at("body"), utf::ToUtf8(L"plain 198.51.100.4|<html><body><p>198.51.100.4 \u00E9</p></body></html>"));
    EXPECT_EQ(mail.at("defects"), "0");
    EXPECT_EQ(mail.at("partdefects"), "0|0");
}

TEST_F(SmtpPeerTest, ClearTextLoginOnlyWhenTheAccountAllowsIt)
{
    CSMTP refused;
    Configure(refused, "login");
    // Without the account's permission, the LOGIN-only server on a plain connection is refused
    // before any password is sent.
    EXPECT_FALSE(refused.OpenSession());
    EXPECT_EQ(refused.GetFailure(), CSmtpDialogue::Failure::ClearTextLogin);
    EXPECT_NE(refused.GetLastErrorText().find(L"unencrypted"), std::wstring::npos) << refused.GetLastErrorText();

    CSMTP allowed;
    Configure(allowed, "login");
    // The first argument allows clear-text login here, and the second is left off.
    allowed.SetSecurity(true, false);
    ASSERT_TRUE(allowed.OpenSession()) << allowed.GetLastErrorText();
    ASSERT_TRUE(allowed.SendMail(*Message())) << allowed.GetLastErrorText();
    EXPECT_TRUE(allowed.CloseSession());
    EXPECT_EQ(LastMail("login").at("rcpts"), "ann@example.test");
}

TEST_F(SmtpPeerTest, ServerRefusalsGiveTheServersReply)
{
    CSMTP wrong;
    Configure(wrong, "all", L"wrong");
    EXPECT_FALSE(wrong.OpenSession());
    EXPECT_EQ(wrong.GetFailure(), CSmtpDialogue::Failure::Login);
    // A refusal by the server leaves the error code 0; the failure and the reply text carry it.
    EXPECT_EQ(wrong.GetError(), 0u);
    EXPECT_EQ(wrong.GetLastErrorText().rfind(L"535", 0), 0u) << wrong.GetLastErrorText();

    CSMTP client;
    Configure(client, "all");
    ASSERT_TRUE(client.OpenSession());
    EXPECT_FALSE(client.SendMail(*Message(L"refused@example.test")));
    EXPECT_EQ(client.GetFailure(), CSmtpDialogue::Failure::Recipient);
    // The error text is the server's reply without its CRLF.
    EXPECT_EQ(client.GetLastErrorText(), L"550 5.1.1 <refused@example.test>: no such user");
    EXPECT_TRUE(client.CloseSession());

    CSMTP nobody;
    nobody.SetServer(L"127.0.0.1", 1);
    EXPECT_FALSE(nobody.OpenSession());
    // Nothing listens on port 1 locally, so the socket error comes back as the error code.
    EXPECT_EQ(nobody.GetError(), static_cast<DWORD>(WSAECONNREFUSED));

    CSMTP unnamed;
    EXPECT_FALSE(unnamed.OpenSession());
    // With no server set, OpenSession fails with kErrorNoServer.
    EXPECT_EQ(unnamed.GetError(), CSMTP::kErrorNoServer);
}

TEST_F(SmtpPeerTest, StartTlsChecksTheCertificateAndHidesTheLogin)
{
    // The peer's certificate is self-signed: refused unless the account
    // accepts invalid certificates.
    CSMTP checked;
    Configure(checked, "tls");
    EXPECT_FALSE(checked.OpenSession());
    EXPECT_EQ(checked.GetFailure(), CSmtpDialogue::Failure::Tls);
    EXPECT_NE(checked.GetError(), 0u);
    // The exact error differs between systems, so it is printed rather than compared.
    std::cout << "certificate check under this system: error 0x" << std::hex << checked.GetError() << std::dec
              << "\n";

    const std::string wireBefore = ReadAll(kPeerDir + "/tlswire.bin");
    CSMTP client;
    Configure(client, "tlswire");
    // The second argument accepts an invalid certificate, so the self-signed one passes.
    client.SetSecurity(false, true);
    ASSERT_TRUE(client.OpenSession()) << client.GetLastErrorText();
    EXPECT_TRUE(client.IsSecure());
    ASSERT_TRUE(client.SendMail(*Message())) << client.GetLastErrorText();
    EXPECT_TRUE(client.CloseSession());
    EXPECT_EQ(LastMail("tls").at("subject"), utf::ToUtf8(L"Gr\u00FC\u00DFe: 198.51.100.4"));

    const std::string wire = ReadAll(kPeerDir + "/tlswire.bin").substr(wireBefore.size());
    EXPECT_NE(wire.find("STARTTLS"), std::string::npos);
    // After STARTTLS everything is encrypted. The raw capture must hold neither the AUTH command,
    // nor the password in any form, nor the message's address.
    EXPECT_EQ(wire.find("AUTH"), std::string::npos);
    EXPECT_EQ(wire.find("Secret-Pa55"), std::string::npos);
    EXPECT_EQ(wire.find(CBase64::Encode(std::string("\0user\0Secret-Pa55", 17))), std::string::npos);
    EXPECT_EQ(wire.find(CBase64::Encode(std::string("Secret-Pa55"))), std::string::npos);
    EXPECT_EQ(wire.find("198.51.100.4"), std::string::npos);
    for (const std::wstring& line : log)
        EXPECT_EQ(line.find(L"Secret"), std::wstring::npos) << line;
}

}  // namespace
