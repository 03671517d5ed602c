#pragma once
// TLS over a connected CSyncSocket, through the system's Schannel security
// package: the client's handshake, the check of the server's certificate
// against the name it was reached by, and the encryption of what is sent
// and received afterwards. Used by the mail client (STARTTLS and implicit
// TLS); any client of a line protocol can use it.
//
// A certificate that does not chain to a trusted root, has expired or
// names another server fails the handshake with the chain's error
// (CERT_E_...), unless the caller chose to accept invalid certificates.

#include "net/SyncSocket.h"

#define SECURITY_WIN32
#include <security.h>

#include <string>
#include <string_view>
#include <vector>

class CTlsChannel {
public:
    explicit CTlsChannel(CSyncSocket& socket) : m_socket(socket) {}
    ~CTlsChannel();
    CTlsChannel(const CTlsChannel&) = delete;
    CTlsChannel& operator=(const CTlsChannel&) = delete;

    // The handshake; false with the error in GetError.
    bool Handshake(std::wstring_view serverName, bool acceptInvalidCertificate);
    bool IsOpen() const { return m_open; }

    // All bytes, encrypted; false on failure.
    bool Send(const void* data, int length);
    // Decrypted bytes: the count, 0 when the peer closed, -1 on an error.
    int Receive(void* buffer, int capacity);
    // Sends the close notification (best effort) and forgets the session.
    void Close();

    // The security status or system error of the last failure.
    DWORD GetError() const { return m_error; }

private:
    bool Fail(DWORD error);
    bool ReceiveMore();
    bool SendToken(SecBuffer& token);
    bool CheckCertificate(std::wstring_view serverName);

    CSyncSocket& m_socket;
    CredHandle m_credentials{};
    CtxtHandle m_context{};
    bool m_haveCredentials = false;
    bool m_haveContext = false;
    bool m_open = false;
    SecPkgContext_StreamSizes m_sizes{};
    std::vector<char> m_incoming;   // received, not yet decrypted
    std::vector<char> m_plain;      // decrypted, not yet handed out
    DWORD m_error = 0;
};
