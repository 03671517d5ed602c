/*
 * Signs and checks GSS-TSIG MACs by passing each call to the owned IGssSession. Negotiate must run
 * until IsEstablished before signing, and it reads its token buffer and then overwrites it in
 * place.
 */
#include "dnsupdate/GssContext.h"

#include "dnsupdate/BinaryBuffer.h"
#include "dnsupdate/TsigRecord.h"

CGssContext::CGssContext(std::wstring keyName, std::unique_ptr<IGssSession> session, Clock clock)
    : CSecurityContext(std::move(keyName), std::move(clock)), m_session(std::move(session))
{
}

CGssContext::~CGssContext() = default;

uint32_t CGssContext::Negotiate(const std::wstring& targetName, CBinaryBuffer& token)
{
    std::vector<uint8_t> output;
    bool complete = false;
    const uint32_t error = m_session->Step(targetName, token.Bytes(), output, complete);
    // The buffer is replaced before the error check, so after a failed step it holds whatever the
    // session put out.
    token.Assign(output);
    if (error != 0)
        return error;
    // Only a successful step updates the flag; an error leaves the earlier value.
    m_established = complete;
    return 0;
}

bool CGssContext::ComputeMac(std::span<const uint8_t> digest, CBinaryBuffer& mac)
{
    return m_session->MakeSignature(digest, mac);
}

bool CGssContext::VerifyMac(std::span<const uint8_t> digest, const CBinaryBuffer& mac)
{
    return m_session->VerifySignature(digest, mac.Bytes());
}

std::wstring CGssContext::GetAlgorithmName() const
{
    return dns::kAlgorithmGss;
}
