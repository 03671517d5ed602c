#pragma once
// GSS-TSIG (RFC 3645): a security context negotiated through the system's
// "Negotiate" security package (Kerberos underneath) with the credentials of
// the logged-on user, which then signs and verifies messages. The message
// flow of the key exchange is the caller's; Negotiate is one step of it.

#include "dnsupdate/SecurityContext.h"

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>

class CGssContext : public CSecurityContext {
public:
    // Mutual authentication, replay and sequence detection, confidentiality,
    // integrity. Never delegation: the DNS server has no business acting as
    // the user elsewhere. The output token goes into a buffer of the
    // package's maximum token size, which every provider fills (not all of
    // them allocate one themselves).
    static constexpr ULONG kRequestFlags = ISC_REQ_MUTUAL_AUTH | ISC_REQ_REPLAY_DETECT | ISC_REQ_SEQUENCE_DETECT |
                                           ISC_REQ_CONFIDENTIALITY | ISC_REQ_INTEGRITY;

    explicit CGssContext(std::wstring keyName, Clock clock = SystemClock);
    ~CGssContext() override;

    // Outbound credentials of the current logon for "Negotiate"; false with
    // the provider's status as the last status (and the thread's last error).
    // No principal is named: that would ask for the credentials of that
    // principal (Kerberos then looks for a ticket of the server's own name)
    // rather than the user's.
    bool AcquireCredentials();
    // One step of the negotiation with targetName ("DNS/<server>"): token
    // holds the server's token on entry (empty on the first step) and the
    // client's next token on return. False when the step failed (the
    // thread's last error says why; 1397 when the server did not prove its
    // identity). After true, GetLastStatus tells whether the server has to
    // answer once more (SEC_I_CONTINUE_NEEDED) or the context is complete (0).
    bool Negotiate(const std::wstring& targetName, CBinaryBuffer& token);

    // Servers differ under GSS-TSIG: some digest the request MAC of a reply
    // bare, BIND (as the standard says) with its size in front.
    bool AcceptsRequestMacSize() const override { return true; }
    bool ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac) override;
    bool VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac) override;
    std::wstring GetAlgorithmName() const override;

    bool IsEstablished() const { return m_hasContext && m_established; }
    // The package that the negotiation ended up using ("Kerberos") and the
    // client principal, known once the context is complete.
    const std::wstring& GetPackageName() const { return m_packageName; }
    const std::wstring& GetUserName() const { return m_userName; }
    SECURITY_STATUS GetLastStatus() const { return m_lastStatus; }

private:
    void ReleaseCredentials();
    void DeleteContext();
    bool Fail(SECURITY_STATUS status);
    ULONG MaxTokenSize();

    std::wstring m_packageName;
    std::wstring m_userName;
    CtxtHandle m_context{};
    CredHandle m_credentials{};
    bool m_hasContext = false;
    bool m_hasCredentials = false;
    bool m_established = false;
    SECURITY_STATUS m_lastStatus = SEC_E_OK;
    ULONG m_maxToken = 0;
};
