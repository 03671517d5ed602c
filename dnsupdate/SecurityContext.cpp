#include "dnsupdate/SecurityContext.h"

#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/TsigRecord.h"

#include <chrono>

namespace {

bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b)
{
    auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

}  // namespace

uint64_t CSecurityContext::SystemClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

CSecurityContext::CSecurityContext(std::wstring keyName, Clock clock)
    : m_keyName(std::move(keyName)), m_clock(std::move(clock))
{
}

CSecurityContext::~CSecurityContext() = default;

bool CSecurityContext::Sign(CDnsPacket& request)
{
    auto tsig = std::make_unique<CTsigRecord>(m_keyName, GetAlgorithmName(), m_clock());
    tsig->m_originalId = request.m_id;

    CDnsStream digest;
    request.Write(digest);
    tsig->WriteDigestVariables(digest);
    if (!ComputeMac(digest.Bytes(), tsig->m_mac)) {
        m_requestSignature.reset();
        return false;
    }
    m_requestSignature = std::make_unique<CTsigRecord>(*tsig);
    request.m_additional.push_back(std::move(tsig));
    return true;
}

bool CSecurityContext::MatchesRequest(const CTsigRecord& reply) const
{
    const CTsigRecord* request = m_requestSignature.get();
    if (!request || !EqualsAsciiNoCase(request->m_name, reply.m_name) ||
        !EqualsAsciiNoCase(request->m_algorithm, reply.m_algorithm))
        return false;
    // Strictly inside the request's window.
    return reply.m_timeSigned + request->m_fudge > request->m_timeSigned &&
           reply.m_timeSigned < request->m_timeSigned + request->m_fudge;
}

bool CSecurityContext::Verify(CDnsPacket& reply, int& responseCode)
{
    if (reply.m_additional.empty() || reply.m_additional.back()->m_type != dns::kTypeTsig) {
        responseCode = kFormErr;
        return false;
    }
    std::unique_ptr<CTsigRecord> tsig(dynamic_cast<CTsigRecord*>(reply.m_additional.back().release()));
    reply.m_additional.pop_back();
    if (!tsig) {
        responseCode = kFormErr;
        return false;
    }

    RequestMac requestMac = RequestMac::None;
    if (MatchesRequest(*tsig))
        requestMac = IncludesRequestMacSize() ? RequestMac::Sized : RequestMac::Bare;
    try {
        bool verified = VerifyReply(reply, *tsig, requestMac);
        if (!verified && requestMac == RequestMac::Bare && AcceptsRequestMacSize())
            verified = VerifyReply(reply, *tsig, RequestMac::Sized);
        responseCode = verified ? 0 : kBadSig;
        return verified;
    } catch (const CDnsFormatError&) {
        // A signature record whose names cannot be written again (a label
        // holding a dot) cannot be checked.
        responseCode = kFormErr;
        return false;
    }
}

bool CSecurityContext::VerifyReply(const CDnsPacket& reply, const CTsigRecord& tsig, RequestMac requestMac)
{
    CDnsStream digest;
    if (requestMac == RequestMac::Sized)
        digest.WriteBuffer(m_requestSignature->m_mac);
    else if (requestMac == RequestMac::Bare)
        digest.WriteBytes(m_requestSignature->m_mac.Bytes());

    // The message as the signer saw it: its header carries the original ID
    // and does not count the signature. A received reply is digested as its
    // bytes arrived (compression included), a composed one as it is written.
    const size_t bodyAt = digest.Length();
    const auto received = reply.ReceivedBytes();
    const size_t signatureAt = reply.LastRecordOffset();
    if (!received.empty() && signatureAt >= CDnsPacket::kHeaderSize) {
        digest.WriteBytes(received.first(signatureAt));
        const uint16_t additional = static_cast<uint16_t>(received[10] << 8 | received[11]);
        digest.PatchUInt16(bodyAt + 10, static_cast<uint16_t>(additional - 1));
    } else {
        reply.Write(digest);
    }
    digest.PatchUInt16(bodyAt, tsig.m_originalId);
    tsig.WriteDigestVariables(digest);
    return VerifyMac(digest.Bytes(), tsig.m_mac);
}
