#pragma once
// The mail client of a worker thread: one session with an SMTP server
// (reached through the SOCKS proxy when one is set), TLS when the server
// offers it or on port 465, the login, and the messages sent in it.
//
//   CSMTP client;
//   client.SetServer(L"mail.example.org", 25);
//   client.SetCredentials(L"user", L"password");
//   if (client.OpenSession() && client.SendMail(message)) ...
//   client.CloseSession();
//
// After a failure GetLastErrorText tells why: the client's own reason (no
// usable login, TLS failed, an address that cannot be sent, a connection
// error) or else the text of the server's last reply. Cancel, from any
// thread, ends a pending wait.

#include <functional>
#include <memory>
#include <string>

#include "net/ProxySocket.h"
#include "net/TlsChannel.h"
#include "targets/SMTPMessage.h"
#include "targets/SmtpDialogue.h"

class CSMTP : public CProxySocket, private ISmtpTransport {
public:
    static constexpr DWORD kDefaultPort = 25;
    // The port of SMTP over TLS from the first byte.
    static constexpr DWORD kImplicitTlsPort = 465;
    // The client's own errors.
    static constexpr DWORD kErrorNoServer = 160;   // ERROR_BAD_ARGUMENTS

    using Log = std::function<void(const std::wstring& line)>;

    CSMTP();
    ~CSMTP() override;

    void SetServer(std::wstring server, DWORD port);
    void SetCredentials(std::wstring login, std::wstring password);
    // allowClearTextLogin: PLAIN and LOGIN may go over an unencrypted
    // connection. acceptInvalidCertificate: a server certificate that fails
    // its check is accepted (the connection is still encrypted).
    void SetSecurity(bool allowClearTextLogin, bool acceptInvalidCertificate);
    // Seconds of each connect, send and receive.
    void SetTimeoutSeconds(DWORD seconds) { m_timeoutSeconds = seconds; }
    DWORD GetTimeoutSeconds() const { return m_timeoutSeconds; }
    // Where the dialogue's lines go ("[tx] ...", "[rx] ..."); none: nowhere.
    void SetLog(Log log) { m_log = std::move(log); }

    bool OpenSession();
    bool SendMail(const CSMTPMessage& message);
    bool CloseSession();
    bool IsConnected() const { return m_connected; }

    // The client's error (a system, socket or security code), 0 when the
    // server's reply tells the reason.
    DWORD GetError() const { return m_error; }
    std::wstring GetLastErrorText() const;
    const std::string& GetLastReply() const { return m_lastReply; }
    CSmtpDialogue::Failure GetFailure() const { return m_failure; }
    // Whether the session runs over TLS.
    bool IsSecure() const override { return m_tls && m_tls->IsOpen(); }

    // The Date header's text for now, in English with the zone's offset.
    static std::string CurrentDate();

private:
    // ISmtpTransport
    int Receive(char* buffer, int capacity) override;
    bool SendBytes(std::string_view bytes) override;
    bool StartTls() override;

    bool Fail();
    void Disconnect();

    std::wstring m_server;
    DWORD m_port = kDefaultPort;
    std::wstring m_login;
    std::wstring m_password;
    bool m_allowClearText = false;
    bool m_acceptInvalidCertificate = false;
    DWORD m_timeoutSeconds = kDefaultTimeout / 1000;
    Log m_log;
    std::unique_ptr<CTlsChannel> m_tls;
    std::unique_ptr<CSmtpDialogue> m_dialogue;
    std::string m_lastReply = "OK";
    CSmtpDialogue::Failure m_failure = CSmtpDialogue::Failure::None;
    DWORD m_error = 0;
    bool m_connected = false;
};
