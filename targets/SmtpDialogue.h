#pragma once
// The SMTP dialogue of one connection, over any byte stream: greeting,
// EHLO (HELO when refused), STARTTLS, authentication, one message, QUIT.
//
// Safety rules of the dialogue:
//  - STARTTLS is used whenever the server announces it; a failed TLS
//    handshake fails the session (no fall-back to clear text).
//  - Only AUTH methods the server announced are tried: CRAM-MD5 first, then
//    PLAIN and LOGIN, which carry the password itself and are used only on
//    an encrypted stream or when the account allows a clear-text login.
//  - A login succeeds only on reply 235.
//  - Log lines never show what an AUTH step sends.
//  - The message is dot-stuffed as sent; addresses that could change a
//    command are refused before MAIL FROM.

#include <functional>
#include <string>
#include <string_view>

#include "net/LineReader.h"
#include "targets/SMTPMessage.h"
#include "targets/SmtpReply.h"

// The connection the dialogue talks over.
class ISmtpTransport : public IByteSource {
public:
    // Sends all bytes; false on failure.
    virtual bool SendBytes(std::string_view bytes) = 0;
    // Switches the stream to TLS after the server's 220 to STARTTLS; false
    // when the handshake or the server's certificate fails.
    virtual bool StartTls() = 0;
    virtual bool IsSecure() const = 0;
};

class CSmtpDialogue {
public:
    // Why the dialogue stopped; the item's status follows from it.
    enum class Failure {
        None,
        Connection,      // the stream failed or closed
        Greeting,        // no 220 at the start
        Hello,           // EHLO and HELO refused
        Tls,             // STARTTLS refused or the TLS handshake failed
        NoAuthMethod,    // a login is set but the server offers no usable method
        ClearTextLogin,  // only a clear-text login is possible and not allowed
        Login,           // the server refused the login
        Address,         // an address that cannot be sent
        Sender,          // MAIL FROM refused
        Recipient,       // RCPT TO refused
        Data,            // DATA or the message refused
    };

    struct Credentials {
        std::string login;
        std::string password;
        // The account allows PLAIN and LOGIN without encryption.
        bool allowClearText = false;
    };

    // log: each line sent ("[tx] ...") and received ("[rx] ...").
    using Log = std::function<void(const std::string& line)>;

    CSmtpDialogue(ISmtpTransport& transport, Log log = {});

    // From the greeting through authentication. hostName: this computer's
    // name for EHLO.
    bool Open(std::string_view hostName, const Credentials& credentials);
    // MAIL FROM, RCPT TO for each recipient, DATA and the message.
    bool SendMail(const CSMTPMessage& message, std::string_view date);
    // QUIT; true on 221.
    bool Quit();

    Failure GetFailure() const { return m_failure; }
    // The text of the server's last reply.
    const std::string& GetLastReply() const { return m_lastReply; }
    const smtp_reply::Extensions& GetExtensions() const { return m_extensions; }
    // The AUTH method that logged in; empty when none did.
    const std::string& GetAuthMethod() const { return m_authMethod; }

private:
    bool Send(std::string_view command, bool secret = false);
    // Reads a reply: its code, 0 when the stream failed.
    int Read();
    bool Expect(int code);
    bool Fail(Failure failure);
    bool Hello(std::string_view hostName);
    bool Authenticate(const Credentials& credentials);
    bool CramMd5(const Credentials& credentials);
    bool Login(const Credentials& credentials);
    bool Plain(const Credentials& credentials);

    ISmtpTransport& m_transport;
    Log m_log;
    CSmtpReplyReader m_reader;
    std::string m_lastReply;
    smtp_reply::Extensions m_extensions;
    std::string m_authMethod;
    Failure m_failure = Failure::None;
};
