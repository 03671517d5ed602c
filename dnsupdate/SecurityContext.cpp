/*
 * Signs outgoing messages with a TSIG record and checks the TSIG of replies, leaving the MAC
 * itself to derived classes. Sign keeps a copy of the request's signature, which Verify needs. A
 * reply must therefore be checked by the context that signed its request, and before that context
 * signs another one. VerifyReply rebuilds the digest the server signed: the optional request MAC,
 * the message without its TSIG and with its original ID, then the signature variables.
 */
#include "dnsupdate/SecurityContext.h"

#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/TsigRecord.h"

#include <chrono>

uint64_t CSecurityContext::SystemClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole seconds since 1970 by the system clock, with fractions truncated.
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
    // The request is digested before the TSIG is appended, so neither the record nor its count
    // enters the MAC.
    request.Write(digest);
    tsig->WriteDigestVariables(digest);
    if (!ComputeMac(digest.Bytes(), tsig->m_mac)) {
        // Clearing the kept signature makes a later Verify digest no request MAC.
        m_requestSignature.reset();
        return false;
    }
    // A copy is kept because the record itself moves into the message.
    m_requestSignature = std::make_unique<CTsigRecord>(*tsig);
    request.m_additional.push_back(std::move(tsig));
    return true;
}

bool CSecurityContext::Verify(CDnsPacket& reply, int& responseCode)
{
    if (reply.m_additional.empty() || reply.m_additional.back()->m_type != dns::kTypeTsig) {
        responseCode = kFormErr;
        return false;
    }
    std::unique_ptr<CTsigRecord> tsig(dynamic_cast<CTsigRecord*>(reply.m_additional.back().release()));
    // The record leaves the reply whatever the outcome, so a composed reply is rewritten without
    // it.
    reply.m_additional.pop_back();
    if (!tsig) {
        responseCode = kFormErr;
        return false;
    }

    if (!dns::SameName(tsig->m_name, m_keyName) || !dns::SameName(tsig->m_algorithm, GetAlgorithmName())) {
        responseCode = kBadKey;
        return false;
    }

    // The reply to a signed request covers that request's MAC, whatever
    // its own time says.
    RequestMac requestMac = RequestMac::None;
    if (m_requestSignature)
        requestMac = IncludesRequestMacSize() ? RequestMac::Sized : RequestMac::Bare;
    try {
        bool verified = VerifyReply(reply, *tsig, requestMac);
        // Only contexts that accept both forms retry: first with the bare request MAC, then with
        // the same MAC and its size in front.
        if (!verified && requestMac == RequestMac::Bare && AcceptsRequestMacSize())
            verified = VerifyReply(reply, *tsig, RequestMac::Sized);
        if (!verified) {
            responseCode = kBadSig;
            return false;
        }
    } catch (const CDnsFormatError&) {
        // A signature record whose names cannot be written again (a label
        // holding a dot) cannot be checked.
        responseCode = kFormErr;
        return false;
    }

    const uint64_t now = m_clock();
    // Both bounds add rather than subtract, so nothing wraps below zero. With now 1000 and fudge
    // 300, a time signed of 1200 passes, while 1400 fails because 1300 < 1400.
    if (now + tsig->m_fudge < tsig->m_timeSigned || now > tsig->m_timeSigned + tsig->m_fudge) {
        responseCode = kBadTime;
        return false;
    }
    responseCode = 0;
    return true;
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
