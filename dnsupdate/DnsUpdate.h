#pragma once
// The client of a DNS dynamic update: one TCP connection to the server
// (through the SOCKS proxy of the options when one is set), over which it
// sends the update of a zone's address records, unsigned, signed with an
// HMAC-MD5 key or signed under a GSS-TSIG key it negotiates first, and
// judges the reply.
//
// Used by one worker at a time; Cancel may come from any thread. A failure
// leaves its reason in GetError (a system or socket error; 1223 when
// cancelled, 10060 when the server took longer than the time-out,
// kErrorKeyExchangeMismatch when the key exchange answer does not match
// the query) and, when the server answered with an error or a signature did
// not hold, the response code in GetResponseCode.

#include "dnsupdate/GssSession.h"
#include "dnsupdate/HmacContext.h"
#include "dnsupdate/SecurityContext.h"
#include "net/ProxySocket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CBinaryBuffer;
class CDnsPacket;

class CDnsUpdate : public CProxySocket {
public:
    // The account's "Auth": TSIG with HMAC-MD5 (kHmac), GSS-TSIG, and TSIG
    // with the HMAC-SHA algorithms of today's keys.
    enum Method : int {
        kUnsigned = 0,
        kHmac = 1,
        kGss = 2,
        kHmacSha1 = 3,
        kHmacSha224 = 4,
        kHmacSha256 = 5,
        kHmacSha384 = 6,
        kHmacSha512 = 7,
    };
    static constexpr int kLastMethod = kHmacSha512;
    // The signature algorithm of a shared-key method; none for the others.
    static std::optional<TsigHash> HashOf(int method);

    static constexpr DWORD kTimeout = 10000;  // each connect, send and receive
    // The server's key exchange answer is not the answer to what was asked:
    // another mode, key name or algorithm (an error of this program's own,
    // bit 29 set).
    static constexpr DWORD kErrorKeyExchangeMismatch = 0x20000001;

    // What the client takes from the system: the clock that signatures and
    // key exchanges are dated by and checked against, and the GSS-API
    // package a GSS-TSIG key is negotiated with. Tests pass their own.
    struct Providers {
        CSecurityContext::Clock clock;
        GssSessionFactory newGssSession;
        // The system clock and the "Negotiate" package.
        static Providers System();
    };

    explicit CDnsUpdate(Providers providers = Providers::System());
    ~CDnsUpdate() override;

    // HMAC (any of its algorithms): the key's name and its value in Base64 text. GSS: the logged-on
    // user's credentials negotiate a key, so name and secret are not kept.
    // Any other method is taken as unsigned.
    void SetSecurity(int method, const std::wstring& keyName, const std::wstring& secret);
    int GetMethod() const { return m_method; }

    // Opens a new connection to the server: a host name or dotted address,
    // or for GSS-TSIG "server@domain" (the domain names the Kerberos realm's
    // DNS domain whose domain controller the key is negotiated with).
    bool Connect(std::wstring_view server, uint16_t port) override;

    // Sets the address records of the zone's names (the zone itself when
    // updateApex is set, then each of the host names relative to the zone)
    // to address (host order). Address 0 with the "DelOfflineRR" option set
    // deletes them instead.
    bool UpdateZone(const std::wstring& zone, const std::wstring& hostNames, bool updateApex, uint32_t address,
                    uint32_t ttl);

    // The effective response code of the last reply, or the result of
    // checking its signature (1 unsigned, 16 wrong signature, 17 another
    // key, 18 signed at a time outside its fudge window).
    int GetResponseCode() const { return m_responseCode; }
    DWORD GetError() const { return m_error; }
    const std::wstring& GetDomain() const { return m_domain; }
    // The package a GSS negotiation used ("Kerberos"); empty otherwise.
    const std::wstring& GetSecurityPackage() const { return m_securityPackage; }

    // For tests: a shorter wait than kTimeout.
    void SetWaitTimeout(DWORD milliseconds) { m_waitTimeout = milliseconds; }

private:
    // Sends the request and reads its reply into reply. False on a transport
    // failure (m_error set) or a reply that does not answer the request.
    bool Exchange(const CDnsPacket& request, CDnsPacket& reply);
    // Sends the request signed by the context and checks the reply's
    // code and signature.
    bool SendSigned(CDnsPacket& request, CSecurityContext& context);
    bool SendUpdate(CDnsPacket& request);
    bool UpdateWithGss(CDnsPacket& request);
    // One step of the key exchange: sends token to the server and reads its
    // answer into reply, whose TKEY record must answer what was asked;
    // token becomes the server's token.
    bool ExchangeKey(const std::wstring& keyName, CBinaryBuffer& token, CDnsPacket& reply);
    std::optional<std::wstring> FindDomainController();
    // Records the thread's socket error (fallback when it is 0); false.
    bool FailWithLastError(DWORD fallback);
    bool Fail(DWORD error);

    int m_responseCode = 0;
    int m_method = kUnsigned;
    DWORD m_error = 0;
    std::wstring m_domain;
    std::wstring m_keyName;
    std::wstring m_secret;
    std::wstring m_securityPackage;
    DWORD m_waitTimeout = kTimeout;
    Providers m_providers;
};
