/*
 * Runs a Schannel client session over a borrowed CSyncSocket. Handshake acquires outbound
 * credentials, trades tokens with the server until the context is complete, reads the stream sizes
 * and checks the server's certificate; Send refuses to run until the channel is open. Raw bytes
 * from the socket collect in m_incoming until a whole record can be decrypted, and the plaintext
 * waits in m_plain until the caller takes it, so one record can serve several Receive calls.
 * Failures go through Fail, which records the error and marks the channel closed.
 */
#include "net/TlsChannel.h"

#include <schannel.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstring>

#include "net/ServerCertificate.h"

namespace {

// ALLOCATE_MEMORY makes Schannel allocate the output tokens, which SendToken frees through
// ContextBuffer. STREAM selects the record mode that Send and Receive lay out as header, data and
// trailer buffers.
constexpr DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;

// Frees a buffer allocated by the security package when the object goes out of scope, on every
// return path.
struct ContextBuffer {
    void* data = nullptr;
    ~ContextBuffer()
    {
        if (data)
            FreeContextBuffer(data);
    }
};

}  // namespace

CTlsChannel::~CTlsChannel()
{
    if (m_haveContext)
        DeleteSecurityContext(&m_context);
    if (m_haveCredentials)
        FreeCredentialsHandle(&m_credentials);
}

bool CTlsChannel::Fail(DWORD error)
{
    // A zero error is replaced by SEC_E_INTERNAL_ERROR, so GetError after a failure is never 0.
    m_error = error ? error : static_cast<DWORD>(SEC_E_INTERNAL_ERROR);
    m_open = false;
    return false;
}

bool CTlsChannel::ReceiveMore()
{
    char buffer[16 * 1024];
    const int count = m_socket.Receive(buffer, sizeof buffer);
    // A peer close becomes WSAECONNRESET, which Receive recognises so it can report 0 instead of
    // -1.
    if (count <= 0)
        return Fail(count == 0 ? static_cast<DWORD>(WSAECONNRESET) : static_cast<DWORD>(WSAGetLastError()));
    m_incoming.insert(m_incoming.end(), buffer, buffer + count);
    return true;
}

bool CTlsChannel::SendToken(SecBuffer& token)
{
    // Ownership is taken first, so the token is freed even when it is empty or sending fails.
    ContextBuffer owner{token.pvBuffer};
    if (token.cbBuffer == 0 || !token.pvBuffer)
        return true;
    if (m_socket.Send(token.pvBuffer, static_cast<int>(token.cbBuffer)) != static_cast<int>(token.cbBuffer))
        return Fail(static_cast<DWORD>(WSAGetLastError()));
    return true;
}

bool CTlsChannel::Handshake(std::wstring_view serverName, bool acceptInvalidCertificate)
{
    m_error = 0;
    SCHANNEL_CRED settings{};
    settings.dwVersion = SCHANNEL_CRED_VERSION;
    // The certificate is checked here, against the name the user gave.
    settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    TimeStamp expiry;
    SECURITY_STATUS status = AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND,
                                                       nullptr, &settings, nullptr, nullptr, &m_credentials, &expiry);
    if (status != SEC_E_OK)
        return Fail(static_cast<DWORD>(status));
    m_haveCredentials = true;

    // A modifiable copy, because InitializeSecurityContextW takes a non-const target name.
    std::wstring target(serverName);
    bool first = true;
    for (;;) {
        SecBuffer inBuffers[2] = {};
        inBuffers[0].BufferType = SECBUFFER_TOKEN;
        inBuffers[0].pvBuffer = m_incoming.data();
        inBuffers[0].cbBuffer = static_cast<unsigned long>(m_incoming.size());
        inBuffers[1].BufferType = SECBUFFER_EMPTY;
        SecBufferDesc inDesc{SECBUFFER_VERSION, 2, inBuffers};
        SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
        unsigned long attributes = 0;
        // The first call passes no input and creates m_context. Later calls pass the server's
        // bytes in inBuffers and continue the existing context.
        status = InitializeSecurityContextW(&m_credentials, first ? nullptr : &m_context, target.data(), kContextFlags,
                                            0, 0, first ? nullptr : &inDesc, 0, first ? &m_context : nullptr,
                                            &outDesc, &attributes, &expiry);
        // The context is owned only once the first call has succeeded or asked to continue; the
        // destructor deletes it only when this flag is set.
        if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED))
            m_haveContext = true;
        first = false;
        // The server's message is not complete yet, so more bytes are read and the same step is
        // retried with all of them.
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            if (!ReceiveMore())
                return false;
            continue;
        }
        // Output is sent even for a failing status, because with extended errors Schannel can
        // return an alert token for the server.
        if (!SendToken(outBuffer))
            return false;
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED)
            return Fail(static_cast<DWORD>(status));
        // What the server sent beyond this step stays for the next one.
        if (inBuffers[1].BufferType == SECBUFFER_EXTRA && inBuffers[1].cbBuffer > 0)
            m_incoming.erase(m_incoming.begin(), m_incoming.end() - inBuffers[1].cbBuffer);
        else
            m_incoming.clear();
        // Once the handshake is complete, any bytes left in m_incoming belong to the first
        // application records and stay there for Receive.
        if (status == SEC_E_OK)
            break;
        // New input is read only when this step used everything; leftover bytes go to the next
        // call first.
        if (m_incoming.empty() && !ReceiveMore())
            return false;
    }
    // The header, trailer and maximum message sizes that Send uses to lay out each record.
    status = QueryContextAttributesW(&m_context, SECPKG_ATTR_STREAM_SIZES, &m_sizes);
    if (status != SEC_E_OK)
        return Fail(static_cast<DWORD>(status));
    // With acceptInvalidCertificate, a failed check still opens the channel, and m_error is
    // cleared below so GetError does not report the ignored failure.
    if (!CheckCertificate(serverName) && !acceptInvalidCertificate)
        return false;
    m_error = 0;
    m_open = true;
    return true;
}

bool CTlsChannel::CheckCertificate(std::wstring_view serverName)
{
    PCCERT_CONTEXT certificate = nullptr;
    SECURITY_STATUS status = QueryContextAttributesW(&m_context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate);
    if (status != SEC_E_OK || !certificate)
        return Fail(status != SEC_E_OK ? static_cast<DWORD>(status) : static_cast<DWORD>(SEC_E_CERT_UNKNOWN));
    // The certificate context is released right after the check, whatever the result.
    const DWORD error = CheckServerCertificate(certificate, serverName);
    CertFreeCertificateContext(certificate);
    if (error != 0)
        return Fail(error);
    return true;
}

bool CTlsChannel::Send(const void* data, int length)
{
    if (!m_open)
        return Fail(static_cast<DWORD>(WSAENOTCONN));
    const char* bytes = static_cast<const char*>(data);
    // One buffer holds the header, up to cbMaximumMessage plain bytes and the trailer;
    // EncryptMessage encrypts it in place.
    std::vector<char> record(m_sizes.cbHeader + m_sizes.cbMaximumMessage + m_sizes.cbTrailer);
    while (length > 0) {
        // Data longer than one record is split: with a maximum of 16384, 40000 bytes go out as
        // records of 16384, 16384 and 7232.
        const unsigned long chunk = std::min<unsigned long>(static_cast<unsigned long>(length), m_sizes.cbMaximumMessage);
        std::memcpy(record.data() + m_sizes.cbHeader, bytes, chunk);
        SecBuffer buffers[4] = {
            {m_sizes.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
            {chunk, SECBUFFER_DATA, record.data() + m_sizes.cbHeader},
            {m_sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + m_sizes.cbHeader + chunk},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = EncryptMessage(&m_context, 0, &desc, 0);
        if (status != SEC_E_OK)
            return Fail(static_cast<DWORD>(status));
        // The header, data and trailer sizes after encryption, which may be smaller than the space
        // reserved, so only these bytes are sent.
        const int total = static_cast<int>(buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
        if (m_socket.Send(record.data(), total) != total)
            return Fail(static_cast<DWORD>(WSAGetLastError()));
        bytes += chunk;
        length -= static_cast<int>(chunk);
    }
    return true;
}

int CTlsChannel::Receive(void* buffer, int capacity)
{
    // Decrypts records only while no plaintext is waiting; buffered plaintext is handed out
    // without reading from the socket.
    while (m_plain.empty()) {
        if (!m_open)
            return 0;
        // A peer close before a full record counts as the end of the stream (0); other socket
        // errors give -1.
        if (m_incoming.empty() && !ReceiveMore())
            return m_error == static_cast<DWORD>(WSAECONNRESET) ? 0 : -1;
        SecBuffer buffers[4] = {
            {static_cast<unsigned long>(m_incoming.size()), SECBUFFER_DATA, m_incoming.data()},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = DecryptMessage(&m_context, &desc, 0, nullptr);
        // Part of a record is still missing, so more bytes are read and the whole buffer is
        // decrypted again.
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            if (!ReceiveMore())
                return -1;
            continue;
        }
        // The server sent its close notification, so the channel ends and Receive reports 0 from
        // now on.
        if (status == SEC_I_CONTEXT_EXPIRED) {
            m_open = false;
            return 0;
        }
        if (status != SEC_E_OK) {
            Fail(static_cast<DWORD>(status));
            return -1;
        }
        // DecryptMessage works in place, so the plaintext and any extra bytes point into
        // m_incoming. They are copied out before m_incoming is replaced by the unused bytes of the
        // next record.
        std::vector<char> extra;
        for (const SecBuffer& part : buffers) {
            if (part.BufferType == SECBUFFER_DATA && part.cbBuffer > 0) {
                const char* start = static_cast<const char*>(part.pvBuffer);
                m_plain.insert(m_plain.end(), start, start + part.cbBuffer);
            } else if (part.BufferType == SECBUFFER_EXTRA && part.cbBuffer > 0) {
                const char* start = static_cast<const char*>(part.pvBuffer);
                extra.assign(start, start + part.cbBuffer);
            }
        }
        m_incoming = std::move(extra);
    }
    // Hands out at most capacity bytes; the rest stays in m_plain for the next call.
    const int count = std::min<int>(capacity, static_cast<int>(m_plain.size()));
    std::memcpy(buffer, m_plain.data(), static_cast<size_t>(count));
    m_plain.erase(m_plain.begin(), m_plain.begin() + count);
    return count;
}

void CTlsChannel::Close()
{
    if (m_open) {
        // Asks Schannel to prepare a close_notify alert; one more InitializeSecurityContextW call
        // then produces it as a token to send.
        DWORD type = SCHANNEL_SHUTDOWN;
        SecBuffer shutdown{sizeof type, SECBUFFER_TOKEN, &type};
        SecBufferDesc shutdownDesc{SECBUFFER_VERSION, 1, &shutdown};
        if (ApplyControlToken(&m_context, &shutdownDesc) == SEC_E_OK) {
            SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
            SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
            unsigned long attributes = 0;
            TimeStamp expiry;
            InitializeSecurityContextW(&m_credentials, &m_context, nullptr, kContextFlags, 0, 0, nullptr, 0, nullptr,
                                       &outDesc, &attributes, &expiry);
            SendToken(outBuffer);
        }
    }
    // The buffers are cleared in every case, so no bytes of this session remain.
    m_open = false;
    m_incoming.clear();
    m_plain.clear();
}
