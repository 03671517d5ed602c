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
    // Seconds since 1970, UTC: the time a request is signed at and the
    // time a reply's signature is checked against. Tests pass a clock of
    // their own.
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
    // Takes the TSIG record off the end of the reply and checks it as
    // RFC 8945 says: the key (owner and algorithm name must be this
    // context's), then the MAC (over the signed request's MAC, when a
    // request was signed, the reply and its signature variables), then the
    // time (now within the time signed plus or minus the fudge).
    // responseCode becomes 0 when all of it holds, 1 (FORMERR) when the
    // reply is not signed (or its signature record is malformed), 17
    // (BADKEY) for another key, 16 (BADSIG) for a wrong MAC, 18 (BADTIME)
    // for a time outside the window; true exactly when it is 0.
    bool Verify(CDnsPacket& reply, int& responseCode);

    const std::wstring& GetKeyName() const { return m_keyName; }

    static constexpr int kFormErr = 1;
    static constexpr int kBadSig = 16;
    static constexpr int kBadKey = 17;
    static constexpr int kBadTime = 18;

protected:
    std::wstring m_keyName;

private:
    enum class RequestMac { None, Bare, Sized };

    bool VerifyReply(const CDnsPacket& reply, const CTsigRecord& tsig, RequestMac requestMac);

    // A copy of the signature of the last signed request.
    std::unique_ptr<CTsigRecord> m_requestSignature;
    Clock m_clock;
};
