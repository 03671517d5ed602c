#pragma once
// Transaction signatures (TSIG, RFC 2845): a context signs an outgoing
// message and checks the signature of its reply. Derived classes supply the
// MAC algorithm: a shared secret (CHmacContext) or a negotiated GSS-API
// context (CGssContext).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

class CBinaryBuffer;
class CDnsPacket;
class CDnsStream;
class CTsigRecord;

class CSecurityContext {
public:
    // Seconds since 1970, UTC. Tests pass a clock of their own.
    using Clock = std::function<uint64_t()>;
    static uint64_t SystemClock();

    explicit CSecurityContext(std::wstring keyName, Clock clock = SystemClock);
    CSecurityContext(const CSecurityContext&) = delete;
    CSecurityContext& operator=(const CSecurityContext&) = delete;
    virtual ~CSecurityContext();

    // Whether the request MAC enters the reply's digest with its 16-bit
    // size in front (true) or as bare octets.
    virtual bool IncludesRequestMacSize() const { return false; }
    // Whether a reply whose digest takes the bare request MAC fails over to
    // one with the size in front: servers differ in this for GSS-TSIG.
    virtual bool AcceptsRequestMacSize() const { return false; }
    virtual bool ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac) = 0;
    virtual bool VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac) = 0;
    virtual std::wstring GetAlgorithmName() const = 0;

    // Appends a TSIG record signed now as the last record of section 4.
    // False when the MAC could not be computed; the message is then left
    // as it was. Raises CDnsFormatError for a message DNS cannot carry.
    bool Sign(CDnsPacket& request);
    // Takes the TSIG record off the end of the reply and checks its MAC
    // (the request's MAC first in the digest when the reply belongs to the
    // signed request). responseCode becomes 0 when it verified, 1 (FORMERR)
    // when the reply is not signed (or its signature record is malformed) and
    // 16 (BADSIG) when the MAC is wrong; true exactly when it is 0.
    bool Verify(CDnsPacket& reply, int& responseCode);

    const std::wstring& GetKeyName() const { return m_keyName; }

    static constexpr int kFormErr = 1;
    static constexpr int kBadSig = 16;

protected:
    std::wstring m_keyName;

private:
    enum class RequestMac { None, Bare, Sized };

    bool MatchesRequest(const CTsigRecord& reply) const;
    bool VerifyReply(const CDnsPacket& reply, const CTsigRecord& tsig, RequestMac requestMac);

    // A copy of the signature of the last signed request.
    std::unique_ptr<CTsigRecord> m_requestSignature;
    Clock m_clock;
};
