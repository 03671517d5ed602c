// The SMTP dialogue against a scripted server in memory: hello, TLS,
// authentication choices, the message stream and the failures.
#include "targets/SmtpDialogue.h"
#include "util/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A server that answers each command with the reply its script gives. Its
// bytes come a few at a time, as a network may deliver them.
class ScriptedServer : public ISmtpTransport {
public:
    using Script = std::function<std::string(const std::string& command)>;

    // The greeting is the first pending reply, so the dialogue reads it before it sends anything;
    // passing "" as the greeting makes the first Receive report a closed connection.
    explicit ScriptedServer(Script script, std::string greeting = "220 test ESMTP\r\n")
        : m_script(std::move(script)), m_pending(std::move(greeting))
    {
    }

    int Receive(char* buffer, int capacity) override
    {
        if (m_pending.empty())
            return 0;  // the server closed
        // At most five bytes go out per call. The 16-byte greeting "220 test ESMTP\r\n" therefore
        // arrives as 5+5+5+1, and the reader must join lines split across reads.
        const int count = std::min<int>({capacity, 5, static_cast<int>(m_pending.size())});
        std::memcpy(buffer, m_pending.data(), static_cast<size_t>(count));
        m_pending.erase(0, static_cast<size_t>(count));
        return count;
    }
    // Every chunk is recorded in wire and also answered through the script. The script sees the
    // whole chunk passed to SendBytes, so its prefix checks depend on how the dialogue splits its
    // writes. Sending always succeeds.
    bool SendBytes(std::string_view bytes) override
    {
        wire += std::string(bytes);
        m_pending += m_script(std::string(bytes));
        return true;
    }
    bool StartTls() override
    {
        secure = tlsWorks;
        // Dropping the pending bytes discards anything queued before the handshake, so nothing
        // read in clear text carries over into the secure session. secure follows tlsWorks, so a
        // failed handshake leaves the connection insecure and returns false.
        m_pending.clear();
        return tlsWorks;
    }
    bool IsSecure() const override { return secure; }

    // Injects bytes as though they had come before the handshake.
    void Queue(const std::string& bytes) { m_pending += bytes; }

    // Every byte the dialogue sent, in order; tests search it for commands and for a password that
    // must not appear.
    std::string wire;
    // Tests set this before Open to start on a connection that already counts as secure.
    bool secure = false;
    bool tlsWorks = true;

private:
    Script m_script;
    // Bytes not yet handed to Receive; when it is empty, Receive returns 0 as though the server
    // had closed.
    std::string m_pending;
};

bool Starts(const std::string& command, const char* prefix)
{
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return command.rfind(prefix, 0) == 0;
}

// A server announcing the given EHLO lines, accepting "user"/"secret" with
// the methods it announces, mail from anyone and recipients but
// "refused@example.org".
ScriptedServer::Script Server(std::string ehloLines)
{
    // The step is shared through a pointer, so every copy of the returned std::function sees one
    // state. Its values are "login-user", "login-password", "cram", "data", or empty for ordinary
    // command parsing.
    auto step = std::make_shared<std::string>();
    return [ehloLines, step](const std::string& command) -> std::string {
        // The line after AUTH LOGIN is taken as the Base64 user name. The step moves on to the
        // password whether or not the name matched.
        if (*step == "login-user") {
            *step = "login-password";
            return CBase64::Decode(command) == std::vector<uint8_t>{'u', 's', 'e', 'r'} ? "334 UGFzc3dvcmQ6\r\n"
                                                                                         : "535 no\r\n";
        }
        if (*step == "login-password") {
            step->clear();
            const auto password = CBase64::Decode(command);
            return std::string(password.begin(), password.end()) == "secret" ? "235 ok\r\n" : "535 bad\r\n";
        }
        // Any answer to the CRAM-MD5 challenge is refused, so a dialogue that also saw LOGIN
        // announced must go on to it.
        if (*step == "cram") {
            step->clear();
            return "535 cram refused here\r\n";
        }
        // During DATA, chunks get no reply until one ends with the "\r\n.\r\n" terminator; then a
        // single 250 answers the whole message. This relies on the terminator ending a SendBytes
        // chunk.
        if (*step == "data") {
            if (command.size() >= 5 && command.compare(command.size() - 5, 5, "\r\n.\r\n") == 0) {
                step->clear();
                return "250 queued\r\n";
            }
            return "";
        }
        // The given lines sit between "250-test" and the final "250 SIZE 1000", so the reply is
        // always multi-line. With "" no AUTH methods are announced.
        if (Starts(command, "EHLO"))
            return "250-test\r\n" + ehloLines + "250 SIZE 1000\r\n";
        if (Starts(command, "STARTTLS"))
            return "220 go ahead\r\n";
        if (Starts(command, "AUTH PLAIN ")) {
            // substr(11) skips the 11 characters of "AUTH PLAIN ". The expected token is built
            // with length 12 because its embedded NULs would otherwise end the literal.
            const auto token = CBase64::Decode(command.substr(11));
            return std::string(token.begin(), token.end()) == std::string("\0user\0secret", 12) ? "235 ok\r\n"
                                                                                                : "535 bad\r\n";
        }
        if (Starts(command, "AUTH LOGIN")) {
            *step = "login-user";
            return "334 VXNlcm5hbWU6\r\n";
        }
        if (Starts(command, "AUTH CRAM-MD5")) {
            *step = "cram";
            return "334 PDEyMzQ1QGV4YW1wbGU+\r\n";
        }
        if (Starts(command, "MAIL FROM"))
            return "250 ok\r\n";
        // This comes before the general RCPT TO branch, so only the refused address gets 550.
        if (Starts(command, "RCPT TO:<refused"))
            return "550 5.1.1 no such user\r\n";
        if (Starts(command, "RCPT TO"))
            return "250 ok\r\n";
        if (Starts(command, "DATA")) {
            *step = "data";
            return "354 go\r\n";
        }
        if (Starts(command, "QUIT"))
            return "221 bye\r\n";
        // Anything unrecognised, HELO included, gets 500.
        return "500 what\r\n";
    };
}

std::unique_ptr<CSMTPMessage> Message(const wchar_t* to = L"ann@example.org")
{
    auto message = std::make_unique<CSMTPMessage>();
    message->SetFrom({L"", L"me@example.org"});
    message->AddTo({L"", to});
    message->SetMime();
    // The body holds a line that is a lone dot and a line that starts with one, both of which the
    // DATA stream must dot-stuff.
    message->GetRoot().SetText(L"first\n.\n.hidden");
    return message;
}

// The third field is the clear-text permission, as the case table passes it; kUser does not allow
// clear-text login.
const CSmtpDialogue::Credentials kUser{"user", "secret", false};

TEST(SmtpDialogue, ChoosesOnlyAnnouncedMethodsAndNeedsTlsForPasswords)
{
    using F = CSmtpDialogue::Failure;
    struct Case {
        const char* name;
        std::string ehlo;
        bool secure;
        bool allowClear;
        bool ok;
        const char* method;
        F failure;
    };
    // Worked case: "only cram, refused" runs on an insecure connection without clear-text
    // permission, yet it fails with Login rather than ClearTextLogin. This is because CRAM-MD5 is
    // still tried there, while PLAIN and LOGIN need TLS or the account's permission.
    const Case cases[] = {
        {"login over tls", "250-AUTH LOGIN\r\n", true, false, true, "LOGIN", F::None},
        {"plain over tls", "250-AUTH PLAIN LOGIN\r\n", true, false, true, "PLAIN", F::None},
        {"cram refused, login next", "250-AUTH CRAM-MD5 LOGIN\r\n", true, false, true, "LOGIN", F::None},
        {"clear text not allowed", "250-AUTH PLAIN LOGIN\r\n", false, false, false, "", F::ClearTextLogin},
        {"clear text allowed by the account", "250-AUTH LOGIN\r\n", false, true, true, "LOGIN", F::None},
        {"nothing announced", "", true, false, false, "", F::NoAuthMethod},
        {"only cram, refused", "250-AUTH CRAM-MD5\r\n", false, false, false, "", F::Login},
    };
    for (const Case& c : cases) {
        // Each case builds its own script, so the login step state of one case cannot leak into
        // the next.
        ScriptedServer server(Server(c.ehlo));
        server.secure = c.secure;
        CSmtpDialogue dialogue(server);
        EXPECT_EQ(dialogue.Open("pc", {"user", "secret", c.allowClear}), c.ok) << c.name;
        EXPECT_EQ(dialogue.GetAuthMethod(), c.method) << c.name;
        EXPECT_EQ(dialogue.GetFailure(), c.failure) << c.name;
        if (!c.ok) {
            // After a failure the password never appears in plain text among the bytes sent.
            EXPECT_EQ(server.wire.find("secret"), std::string::npos) << c.name;
        }
    }
}

TEST(SmtpDialogue, WrongPasswordFailsUnlessTheServerSays235)
{
    // Both LOGIN and PLAIN are announced, and the branches for both answer a wrong password with
    // the same "535 bad\r\n". The last reply keeps the server's line with its CRLF.
    ScriptedServer server(Server("250-AUTH LOGIN PLAIN\r\n"));
    server.secure = true;
    CSmtpDialogue dialogue(server);
    EXPECT_FALSE(dialogue.Open("pc", {"user", "wrong", false}));
    EXPECT_EQ(dialogue.GetFailure(), CSmtpDialogue::Failure::Login);
    EXPECT_EQ(dialogue.GetLastReply(), "535 bad\r\n");
}

TEST(SmtpDialogue, StartTlsWhenAnnouncedAndNoFallBack)
{
    // secure starts false, so only the announced STARTTLS makes the connection secure before PLAIN
    // is allowed.
    ScriptedServer server(Server("250-STARTTLS\r\n250-AUTH PLAIN\r\n"));
    std::vector<std::string> log;
    CSmtpDialogue dialogue(server, [&log](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(dialogue.Open("pc", kUser));
    EXPECT_TRUE(server.secure);
    EXPECT_EQ(dialogue.GetAuthMethod(), "PLAIN");
    // EHLO again after the handshake, and the login after that.
    const std::string wire = server.wire;
    // rfind finds the second EHLO. It must follow STARTTLS, and AUTH must follow it, so the
    // methods used are the ones announced after the handshake.
    EXPECT_LT(wire.find("STARTTLS"), wire.rfind("EHLO pc"));
    EXPECT_LT(wire.rfind("EHLO pc"), wire.find("AUTH PLAIN"));
    for (const std::string& line : log) {
        // The log may show the exchange, but neither the PLAIN token nor the password itself.
        EXPECT_EQ(line.find(CBase64::Encode(std::string("\0user\0secret", 12))), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }

    ScriptedServer broken(Server("250-STARTTLS\r\n250-AUTH PLAIN\r\n"));
    broken.tlsWorks = false;
    CSmtpDialogue failing(broken);
    // A failed handshake ends the session with Tls; the dialogue does not fall back to logging in
    // over clear text.
    EXPECT_FALSE(failing.Open("pc", kUser));
    EXPECT_EQ(failing.GetFailure(), CSmtpDialogue::Failure::Tls);
    EXPECT_EQ(broken.wire.find("AUTH"), std::string::npos);
}

TEST(SmtpDialogue, HeloWhenEhloIsRefused)
{
    ScriptedServer server([](const std::string& command) -> std::string {
        if (Starts(command, "EHLO"))
            return "502 not here\r\n";
        if (Starts(command, "HELO"))
            return "250 hello\r\n";
        return "500 what\r\n";
    });
    CSmtpDialogue dialogue(server);
    // EHLO answered 502 falls back to HELO. Empty credentials need no login, so Open succeeds
    // without any AUTH.
    EXPECT_TRUE(dialogue.Open("pc", {}));
    // A login is never tried without announced methods.
    ScriptedServer again(Server(""));
    CSmtpDialogue withLogin(again);
    // Server("") announces no AUTH. With credentials given, Open fails without sending any AUTH
    // command.
    EXPECT_FALSE(withLogin.Open("pc", kUser));
    EXPECT_EQ(again.wire.find("AUTH"), std::string::npos);
}

TEST(SmtpDialogue, SendsTheMessageDotStuffedAndReportsRefusals)
{
    ScriptedServer server(Server(""));
    CSmtpDialogue dialogue(server);
    ASSERT_TRUE(dialogue.Open("pc", {}));
    ASSERT_TRUE(dialogue.SendMail(*Message(), "DATE"));
    // MAIL FROM, RCPT TO and DATA go out back to back, each ending in CRLF.
    EXPECT_NE(server.wire.find("MAIL FROM:<me@example.org>\r\nRCPT TO:<ann@example.org>\r\nDATA\r\n"),
              std::string::npos);
    // After the header's blank line, "first\n.\n.hidden" becomes "first\r\n..\r\n..hidden\r\n":
    // each newline turns into CRLF and each leading dot is doubled, followed by the "." terminator
    // line.
    EXPECT_NE(server.wire.find("\r\n\r\nfirst\r\n..\r\n..hidden\r\n.\r\n"), std::string::npos) << server.wire;
    EXPECT_TRUE(dialogue.Quit());

    ScriptedServer refusing(Server(""));
    CSmtpDialogue refused(refusing);
    ASSERT_TRUE(refused.Open("pc", {}));
    EXPECT_FALSE(refused.SendMail(*Message(L"refused@example.org"), "DATE"));
    EXPECT_EQ(refused.GetFailure(), CSmtpDialogue::Failure::Recipient);
    // A refused recipient gives the Recipient failure, and the last reply is the server's 550 line
    // unchanged.
    EXPECT_EQ(refused.GetLastReply(), "550 5.1.1 no such user\r\n");

    // An address that would add a command is never sent.
    ScriptedServer injected(Server(""));
    CSmtpDialogue injecting(injected);
    ASSERT_TRUE(injecting.Open("pc", {}));
    // The recipient address carries CRLF and a second RCPT command. It is rejected with Address
    // before any command is sent, not even MAIL FROM.
    EXPECT_FALSE(injecting.SendMail(*Message(L"a@example.org>\r\nRCPT TO:<b@example.org"), "DATE"));
    EXPECT_EQ(injecting.GetFailure(), CSmtpDialogue::Failure::Address);
    EXPECT_EQ(injected.wire.find("MAIL FROM"), std::string::npos);
}

TEST(SmtpDialogue, MultiLineRepliesAndBrokenServers)
{
    // Lines with "220-" continue the greeting; only "220 third" ends it.
    ScriptedServer multi(Server(""), "220-first\r\n220-second\r\n220 third\r\n");
    CSmtpDialogue dialogue(multi);
    EXPECT_TRUE(dialogue.Open("pc", {}));

    ScriptedServer silent([](const std::string&) { return std::string(); }, "");
    CSmtpDialogue closed(silent);
    // An empty greeting makes the first Receive return 0, which gives the Connection failure.
    EXPECT_FALSE(closed.Open("pc", {}));
    EXPECT_EQ(closed.GetFailure(), CSmtpDialogue::Failure::Connection);

    ScriptedServer rude(Server(""), "554 go away\r\n");
    CSmtpDialogue refused(rude);
    // A greeting with a code other than 220, here 554, gives Greeting and keeps the server's line
    // as the last reply.
    EXPECT_FALSE(refused.Open("pc", {}));
    EXPECT_EQ(refused.GetFailure(), CSmtpDialogue::Failure::Greeting);
    EXPECT_EQ(refused.GetLastReply(), "554 go away\r\n");

    // A reply that never ends is cut off rather than kept growing.
    ScriptedServer endless([](const std::string&) { return std::string(); },
                           std::string(70000, 'x') + "\r\n220 late\r\n");
    CSmtpDialogue flooded(endless);
    // 70000 bytes without a line end, five per read, must make Open fail rather than keep the
    // reply growing.
    EXPECT_FALSE(flooded.Open("pc", {}));
}

}  // namespace
