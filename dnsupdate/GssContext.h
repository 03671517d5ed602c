#pragma once
// GSS-TSIG (RFC 3645): transaction signatures under a security context that
// a GSS-API package negotiates (on Windows the "Negotiate" package, Kerberos
// underneath, with the credentials of the logged-on user). The message flow
// of the key exchange is the caller's; Negotiate is one step of it.

#include "dnsupdate/GssSession.h"
#include "dnsupdate/SecurityContext.h"

class CGssContext : public CSecurityContext {
public:
    CGssContext(std::wstring keyName, std::unique_ptr<IGssSession> session, Clock clock = SystemClock);
    ~CGssContext() override;

    // One step of the negotiation with targetName ("DNS/<server>"): token
    // holds the server's token on entry (empty on the first step) and the
    // client's next token on return (empty when there is nothing to send).
    // 0 when the step worked (IsEstablished then tells whether the server
    // has to answer once more), otherwise the package's error.
    uint32_t Negotiate(const std::wstring& targetName, CBinaryBuffer& token);
    bool IsEstablished() const { return m_established; }
    // The package that the negotiation ended up using ("Kerberos").
    std::wstring GetPackageName() const { return m_session->GetPackageName(); }

    // Servers differ under GSS-TSIG: some digest the request MAC of a reply
    // bare, BIND (as the standard says) with its size in front.
    bool AcceptsRequestMacSize() const override { return true; }
    bool ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac) override;
    bool VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac) override;
    std::wstring GetAlgorithmName() const override;

private:
    std::unique_ptr<IGssSession> m_session;
    bool m_established = false;
};
