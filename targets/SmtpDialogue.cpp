/*
 * Drives one SMTP session as a chain of command and reply steps over ISmtpTransport. Send and Read
 * are the only paths to the stream, and both feed the optional log. Every failing step records a
 * Failure through Fail, which returns false so callers can return its result directly. Callers run
 * Open, then SendMail, then Quit. The extensions from the latest EHLO decide whether STARTTLS is
 * used and which AUTH methods are tried.
 */
#include "targets/SmtpDialogue.h"

#include "targets/MailEncoding.h"
#include "util/Base64.h"
#include "util/Hmac.h"
#include "util/Utf.h"

namespace {

std::string Mailbox(const std::wstring& address)
{
    // The address is converted as is; SendMail checks it with IsSendable before any use.
    return utf::ToUtf8(address);
}

}  // namespace

CSmtpDialogue::CSmtpDialogue(ISmtpTransport& transport, Log log) : m_transport(transport), m_log(std::move(log)) {}

bool CSmtpDialogue::Send(std::string_view command, bool secret)
{
    if (m_log) {
        // Only the first line of a command is logged, and a secret command shows placeholder text
        // instead of its content.
        std::string shown(command.substr(0, command.find("\r\n")));
        m_log("[tx] " + (secret ? std::string("<login data not shown>") : shown));
    }
    return m_transport.SendBytes(command);
}

int CSmtpDialogue::Read()
{
    // m_reader keeps its state between calls, which is why Open replaces it after the TLS
    // handshake.
    const int code = m_reader.Read(m_transport, m_lastReply);
    if (m_log) {
        std::string shown = m_lastReply;
        // Trailing CR and LF are trimmed for the log; an empty reply, as from a failed stream, is
        // logged as "<null>".
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
            shown.pop_back();
        m_log("[rx] " + (shown.empty() ? std::string("<null>") : shown));
    }
    return code;
}

bool CSmtpDialogue::Fail(Failure failure)
{
    m_failure = failure;
    return false;
}

bool CSmtpDialogue::Expect(int code)
{
    return Read() == code;
}

bool CSmtpDialogue::Hello(std::string_view hostName)
{
    // An empty host name is replaced by "localhost".
    const std::string name(hostName.empty() ? std::string_view("localhost") : hostName);
    if (!Send("EHLO " + name + "\r\n"))
        return Fail(Failure::Connection);
    const int code = Read();
    if (code == 250) {
        m_extensions = smtp_reply::ParseExtensions(m_lastReply);
        return true;
    }
    // A code of 0 means the stream failed, so no HELO fallback is tried.
    if (code == 0)
        return Fail(Failure::Connection);
    // The extensions are cleared so that nothing from an earlier EHLO still counts after a HELO.
    m_extensions = {};
    if (!Send("HELO " + name + "\r\n"))
        return Fail(Failure::Connection);
    const int helo = Read();
    if (helo == 250)
        return true;
    return Fail(helo == 0 ? Failure::Connection : Failure::Hello);
}

bool CSmtpDialogue::Open(std::string_view hostName, const Credentials& credentials)
{
    // Failure and method are reset, so a repeated Open reports only its own outcome.
    m_failure = Failure::None;
    m_authMethod.clear();
    const int greeting = Read();
    if (greeting != 220)
        return Fail(greeting == 0 ? Failure::Connection : Failure::Greeting);
    if (!Hello(hostName))
        return false;
    // STARTTLS is skipped when the stream is already secure, as with TLS from the start.
    if (m_extensions.startTls && !m_transport.IsSecure()) {
        if (!Send("STARTTLS\r\n"))
            return Fail(Failure::Connection);
        if (!Expect(220) || !m_transport.StartTls())
            return Fail(Failure::Tls);
        // Nothing received before the handshake may count as a reply after it.
        m_reader = CSmtpReplyReader();
        // EHLO is repeated because the extensions announced before TLS are replaced by those
        // announced after it.
        if (!Hello(hostName))
            return false;
    }
    // Only when both login and password are empty is authentication skipped; one of them set is
    // enough to try it.
    if (credentials.login.empty() && credentials.password.empty())
        return true;
    return Authenticate(credentials);
}

bool CSmtpDialogue::Authenticate(const Credentials& credentials)
{
    // PLAIN and LOGIN are allowed only on a secure stream or when the account permits clear text.
    const bool clearTextAllowed = m_transport.IsSecure() || credentials.allowClearText;
    bool tried = false;
    bool clearTextOnly = false;
    struct Method {
        const char* name;
        bool sendsPassword;
        bool (CSmtpDialogue::*run)(const Credentials&);
    };
    static constexpr Method methods[] = {
        {"CRAM-MD5", false, &CSmtpDialogue::CramMd5},
        {"PLAIN", true, &CSmtpDialogue::Plain},
        {"LOGIN", true, &CSmtpDialogue::Login},
    };
    for (const Method& method : methods) {
        if (!m_extensions.Offers(method.name))
            continue;
        // A method that is skipped here is remembered. Example: a clear stream without permission
        // where the server offers only PLAIN ends with ClearTextLogin rather than NoAuthMethod.
        if (method.sendsPassword && !clearTextAllowed) {
            clearTextOnly = true;
            continue;
        }
        tried = true;
        if ((this->*method.run)(credentials)) {
            m_authMethod = method.name;
            return true;
        }
        // A refused method moves on to the next one; only a broken stream stops the loop.
        if (m_failure == Failure::Connection)
            return false;
    }
    if (tried)
        return Fail(Failure::Login);
    return Fail(clearTextOnly ? Failure::ClearTextLogin : Failure::NoAuthMethod);
}

bool CSmtpDialogue::CramMd5(const Credentials& credentials)
{
    if (!Send("AUTH CRAM-MD5\r\n"))
        return Fail(Failure::Connection);
    const int code = Read();
    // A refusal other than 0 returns false without setting a failure, so Authenticate goes on to
    // the next method.
    if (code != 334)
        return code == 0 ? Fail(Failure::Connection) : false;
    // The challenge is the base64 text on the reply's last line. The password's bytes are the HMAC
    // key.
    const std::vector<uint8_t> challenge = CBase64::Decode(smtp_reply::LastLineText(m_lastReply));
    const std::span<const uint8_t> key(reinterpret_cast<const uint8_t*>(credentials.password.data()),
                                       credentials.password.size());
    const CHmacMd5::Digest digest = CHmacMd5::Compute(key, challenge);
    static constexpr char kHex[] = "0123456789abcdef";
    // The answer is the login, a space and the digest in lowercase hex. MD5's 16 bytes give 32 hex
    // digits.
    std::string answer = credentials.login + " ";
    for (uint8_t byte : digest) {
        // The high nibble comes first: byte 0x3A gives "3a".
        answer += kHex[byte >> 4];
        answer += kHex[byte & 0x0F];
    }
    if (!Send(CBase64::Encode(answer) + "\r\n", true))
        return Fail(Failure::Connection);
    return Expect(235);
}

bool CSmtpDialogue::Login(const Credentials& credentials)
{
    // Servers word the two prompts differently ("Username:", "User Name"):
    // the first 334 asks for the login, the second for the password.
    if (!Send("AUTH LOGIN\r\n"))
        return Fail(Failure::Connection);
    if (Read() != 334)
        return false;
    if (!Send(CBase64::Encode(credentials.login) + "\r\n", true))
        return Fail(Failure::Connection);
    if (Read() != 334)
        return false;
    if (!Send(CBase64::Encode(credentials.password) + "\r\n", true))
        return Fail(Failure::Connection);
    return Expect(235);
}

bool CSmtpDialogue::Plain(const Credentials& credentials)
{
    std::string token;
    // The token is a NUL, the login, a NUL and the password, with no authorization identity. Login
    // "a" with password "b" gives the 4 bytes "\0a\0b" before encoding.
    token += '\0';
    token += credentials.login;
    token += '\0';
    token += credentials.password;
    if (!Send("AUTH PLAIN " + CBase64::Encode(token) + "\r\n", true))
        return Fail(Failure::Connection);
    return Expect(235);
}

bool CSmtpDialogue::SendMail(const CSMTPMessage& message, std::string_view date)
{
    m_failure = Failure::None;
    const std::vector<const CSMTPAddress*> recipients = message.GetRecipients();
    // The sender and every recipient are checked before any command is sent; an empty recipient
    // list also gives Address.
    if (!CSMTPAddress::IsSendable(message.GetFrom().address) || recipients.empty())
        return Fail(Failure::Address);
    for (const CSMTPAddress* recipient : recipients)
        if (!CSMTPAddress::IsSendable(recipient->address))
            return Fail(Failure::Address);

    // step maps a reply code of 0 to Connection and any other unexpected code to the failure
    // passed in.
    const auto step = [this](const std::string& command, int expected, Failure failure) {
        if (!Send(command))
            return Fail(Failure::Connection);
        const int code = Read();
        if (code == expected)
            return true;
        return Fail(code == 0 ? Failure::Connection : failure);
    };
    if (!step("MAIL FROM:<" + Mailbox(message.GetFrom().address) + ">\r\n", 250, Failure::Sender))
        return false;
    // The first refused recipient stops the whole send.
    for (const CSMTPAddress* recipient : recipients)
        if (!step("RCPT TO:<" + Mailbox(recipient->address) + ">\r\n", 250, Failure::Recipient))
            return false;
    if (!step("DATA\r\n", 354, Failure::Data))
        return false;
    // The terminator's leading CR LF ends the content's last line, and the lone dot line ends
    // DATA.
    std::string stream = mail_encoding::DotStuff(message.GetContent(date));
    stream += "\r\n.\r\n";
    // Only the size is logged, never the message itself.
    if (m_log)
        m_log("[tx] <message of " + std::to_string(stream.size()) + " bytes>");
    if (!m_transport.SendBytes(stream))
        return Fail(Failure::Connection);
    const int code = Read();
    if (code == 250)
        return true;
    return Fail(code == 0 ? Failure::Connection : Failure::Data);
}

bool CSmtpDialogue::Quit()
{
    // When the send fails, no reply is read.
    return Send("QUIT\r\n") && Expect(221);
}
