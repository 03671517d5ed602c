/*
 * Runs one SMTP session over the proxy socket. OpenSession connects, creates a CSmtpDialogue that
 * talks back through this object's ISmtpTransport methods, starts TLS at once on port 465 and
 * opens the dialogue. Once StartTls has made a channel, Receive and SendBytes go through it. After
 * a failure, the dialogue's last reply and failure kind are copied, and Disconnect tears
 * everything down so that OpenSession can start again.
 */
#include "targets/SMTP.h"

#include "core/resource.h"
#include "targets/MailEncoding.h"
#include "util/ErrorText.h"
#include "util/FormatText.h"
#include "util/Resources.h"
#include "util/Utf.h"

CSMTP::CSMTP() = default;

CSMTP::~CSMTP()
{
    if (m_connected)
        CloseSession();
}

void CSMTP::SetServer(std::wstring server, DWORD port)
{
    m_server = std::move(server);
    m_port = port;
}

void CSMTP::SetCredentials(std::wstring login, std::wstring password)
{
    m_login = std::move(login);
    m_password = std::move(password);
}

void CSMTP::SetSecurity(bool allowClearTextLogin, bool acceptInvalidCertificate)
{
    m_allowClearText = allowClearTextLogin;
    m_acceptInvalidCertificate = acceptInvalidCertificate;
}

int CSMTP::Receive(char* buffer, int capacity)
{
    if (m_tls)
        return m_tls->Receive(buffer, capacity);
    return CSyncSocket::Receive(buffer, capacity);
}

bool CSMTP::SendBytes(std::string_view bytes)
{
    if (m_tls)
        return m_tls->Send(bytes.data(), static_cast<int>(bytes.size()));
    // A partial send counts as a failure: on the plain socket, success means that every byte went.
    return Send(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

bool CSMTP::StartTls()
{
    // The channel wraps this socket; after a failed handshake it stays in place until Fail calls
    // Disconnect.
    m_tls = std::make_unique<CTlsChannel>(*this);
    if (m_tls->Handshake(m_server, m_acceptInvalidCertificate))
        return true;
    m_error = m_tls->GetError();
    return false;
}

void CSMTP::Disconnect()
{
    // TLS closes before the dialogue and the socket go; m_connected is cleared so that the next
    // OpenSession starts from nothing.
    if (m_tls)
        m_tls->Close();
    m_tls.reset();
    m_dialogue.reset();
    Close();
    m_connected = false;
}

bool CSMTP::Fail()
{
    if (m_dialogue) {
        m_lastReply = m_dialogue->GetLastReply();
        m_failure = m_dialogue->GetFailure();
    }
    // A connection that broke without a reason of its own tells the
    // socket's error rather than an old reply.
    if (m_error == 0 && m_failure == CSmtpDialogue::Failure::Connection)
        m_error = WSAGetLastError() != 0 ? static_cast<DWORD>(WSAGetLastError()) : static_cast<DWORD>(WSAECONNRESET);
    Disconnect();
    return false;
}

bool CSMTP::OpenSession()
{
    if (m_connected)
        return true;
    // Clears errors from an earlier attempt. m_lastReply is cleared only after the server check,
    // so the invalid-server text can take its place.
    m_error = 0;
    m_failure = CSmtpDialogue::Failure::None;
    if (m_server.empty()) {
        m_error = kErrorNoServer;
        m_lastReply = utf::ToUtf8(LoadResourceString(IDS_SMTP_INVALID_SERVER));
        return false;
    }
    m_lastReply.clear();
    // The timeout is given in milliseconds, so 30 seconds becomes 30000. Disconnect is called
    // directly here because no dialogue exists yet to copy a reply from.
    if (!Create() || !SetTimeout(m_timeoutSeconds * 1000) || !Connect(m_server, static_cast<uint16_t>(m_port))) {
        m_error = static_cast<DWORD>(WSAGetLastError());
        m_failure = CSmtpDialogue::Failure::Connection;
        Disconnect();
        return false;
    }
    // The dialogue keeps this object as its transport, and its log lambda captures this, so it
    // must not outlive the CSMTP; Disconnect resets it.
    m_dialogue = std::make_unique<CSmtpDialogue>(*static_cast<ISmtpTransport*>(this), [this](const std::string& line) {
        if (m_log)
            m_log(utf::FromUtf8(line));
    });
    if (m_port == kImplicitTlsPort && !StartTls()) {
        m_failure = CSmtpDialogue::Failure::Tls;
        return Fail();
    }
    // The host name for the greeting falls back to "localhost" and is cut to 80 bytes.
    char host[256] = "";
    if (gethostname(host, sizeof host) != 0 || host[0] == '\0')
        strcpy(host, "localhost");
    host[80] = '\0';
    CSmtpDialogue::Credentials credentials{utf::ToUtf8(m_login), utf::ToUtf8(m_password), m_allowClearText};
    if (!m_dialogue->Open(host, credentials))
        return Fail();
    m_lastReply = m_dialogue->GetLastReply();
    m_connected = true;
    return true;
}

bool CSMTP::SendMail(const CSMTPMessage& message)
{
    if (!m_connected || !m_dialogue) {
        m_error = static_cast<DWORD>(WSAENOTCONN);
        return false;
    }
    const bool sent = m_dialogue->SendMail(message, CurrentDate());
    m_lastReply = m_dialogue->GetLastReply();
    m_failure = m_dialogue->GetFailure();
    if (!sent && m_failure == CSmtpDialogue::Failure::Connection)
        return Fail();
    return sent;
}

bool CSMTP::CloseSession()
{
    if (!m_connected)
        return false;
    // Disconnect runs whether or not QUIT succeeded; the return value reports only QUIT.
    const bool quit = m_dialogue && m_dialogue->Quit();
    Disconnect();
    return quit;
}

std::wstring CSMTP::GetLastErrorText() const
{
    // The client's own failure kinds come before any error code. For a TLS failure, the text of
    // the system error is used when there is one, and the server's reply otherwise.
    switch (m_failure) {
    case CSmtpDialogue::Failure::NoAuthMethod:
        return LoadResourceString(IDS_SMTP_NO_AUTH_METHOD);
    case CSmtpDialogue::Failure::ClearTextLogin:
        return LoadResourceString(IDS_SMTP_CLEAR_TEXT_LOGIN);
    case CSmtpDialogue::Failure::Address:
        return LoadResourceString(IDS_SMTP_BAD_ADDRESS);
    case CSmtpDialogue::Failure::Tls:
        return FormatText(LoadResourceString(IDS_SMTP_TLS_FAILED).c_str(),
                          (m_error ? ::GetErrorText(static_cast<HRESULT>(m_error)) : utf::FromUtf8(m_lastReply)).c_str());
    default:
        break;
    }
    if (m_error == kErrorNoServer)
        return LoadResourceString(IDS_SMTP_INVALID_SERVER);
    if (m_error != 0)
        return ::GetErrorText(static_cast<HRESULT>(m_error));
    std::wstring reply = utf::FromUtf8(m_lastReply);
    // Trailing CR and LF are dropped so that the reply reads as one line of text.
    while (!reply.empty() && (reply.back() == L'\n' || reply.back() == L'\r'))
        reply.pop_back();
    return reply;
}

std::string CSMTP::CurrentDate()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    TIME_ZONE_INFORMATION zone;
    const DWORD mode = GetTimeZoneInformation(&zone);
    // Bias is UTC minus local time in minutes, so its negation is the offset FormatDate expects: a
    // Bias of -60 plus a DaylightBias of -60 gives "+0200".
    LONG bias = zone.Bias;
    if (mode == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    else if (mode == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    return mail_encoding::FormatDate({local.wYear, local.wMonth, local.wDay, local.wDayOfWeek, local.wHour,
                                      local.wMinute, local.wSecond},
                                     static_cast<int>(-bias));
}
