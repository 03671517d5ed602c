/*
 * Carries out one DNS dynamic update over a TCP connection. Connect splits an optional
 * "host@domain", opens the socket and resets the error state. UpdateZone builds the request, and
 * SendUpdate picks the path from m_method: an HMAC TSIG context, a GSS-TSIG negotiation, or an
 * unsigned send. Each exchange goes through Exchange, which frames the request, reads until a
 * whole reply has arrived, parses it and checks that it answers the request. Failures return false
 * with m_error set, while m_responseCode holds the server's code or the result of a signature
 * check.
 */
#include "dnsupdate/DnsUpdate.h"

#include <new>

#include "config/Registry.h"
#include "dnsupdate/DnsFormatError.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/DnsTcpFraming.h"
#include "dnsupdate/GssContext.h"
#include "dnsupdate/HmacContext.h"
#include "dnsupdate/SrvRecord.h"
#include "dnsupdate/SspiSession.h"
#include "dnsupdate/TkeyRecord.h"
#include "dnsupdate/TsigRecord.h"
#include "dnsupdate/ZoneUpdateMessage.h"
#include "util/GuidText.h"
#include "util/Trim.h"

namespace {

constexpr wchar_t kOptions[] = L"Options";
constexpr wchar_t kDelOfflineRR[] = L"DelOfflineRR";

constexpr DWORD kNoRecords = 9501;  // DNS_INFO_NO_RECORDS
// More steps than any Kerberos or NTLM negotiation takes: a server that
// keeps asking for more is not followed for ever.
constexpr int kMaxNegotiationSteps = 16;

}  // namespace

CDnsUpdate::Providers CDnsUpdate::Providers::System()
{
    return {CSecurityContext::SystemClock, CSspiSession::Create};
}

CDnsUpdate::CDnsUpdate(Providers providers) : m_providers(std::move(providers)) {}

CDnsUpdate::~CDnsUpdate()
{
    Close();
}

void CDnsUpdate::SetSecurity(int method, const std::wstring& keyName, const std::wstring& secret)
{
    // Old key material is cleared first, so switching to GSS or unsigned keeps no secret.
    m_keyName.clear();
    m_secret.clear();
    if (HashOf(method)) {
        m_method = method;
        m_keyName = keyName;
        m_secret = secret;
    } else {
        // An unknown method number, e.g. 9, is stored as unsigned.
        m_method = method == kGss ? kGss : kUnsigned;
    }
}

std::optional<TsigHash> CDnsUpdate::HashOf(int method)
{
    switch (method) {
    case kHmac:
        return TsigHash::Md5;
    case kHmacSha1:
        return TsigHash::Sha1;
    case kHmacSha224:
        return TsigHash::Sha224;
    case kHmacSha256:
        return TsigHash::Sha256;
    case kHmacSha384:
        return TsigHash::Sha384;
    case kHmacSha512:
        return TsigHash::Sha512;
    default:
        return std::nullopt;
    }
}

bool CDnsUpdate::Fail(DWORD error)
{
    m_error = error;
    return false;
}

bool CDnsUpdate::FailWithLastError(DWORD fallback)
{
    // A zero socket error is replaced by the caller's fallback, so these failures are not recorded
    // as 0.
    const DWORD error = static_cast<DWORD>(WSAGetLastError());
    return Fail(error != 0 ? error : fallback);
}

bool CDnsUpdate::Connect(std::wstring_view server, uint16_t port)
{
    // Codes from an earlier update are reset, so a failure below reports only its own reason.
    m_responseCode = 0;
    m_error = 0;
    Close();

    if (!Create() || !SetTimeout(m_waitTimeout))
        return FailWithLastError(ERROR_NOT_ENOUGH_MEMORY);

    std::wstring host;
    const size_t at = server.find(L'@');
    if (at != std::wstring_view::npos && at > 0) {
        host = text::Trim(server.substr(0, at));
        m_domain = text::Trim(server.substr(at + 1));
    } else if (m_method == kGss) {
        Close();
        return Fail(ERROR_INVALID_PARAMETER);
    } else {
        host = std::wstring(server);
        m_domain.clear();
    }

    if (!CProxySocket::Connect(host, port))
        return FailWithLastError(WSAECONNREFUSED);
    return true;
}

bool CDnsUpdate::Exchange(const CDnsPacket& request, CDnsPacket& reply)
{
    CDnsStream out;
    request.Write(out);
    const std::vector<uint8_t> frame = CDnsTcpFraming::Frame(out.Bytes());
    if (Send(frame.data(), static_cast<int>(frame.size())) < 0)
        return FailWithLastError(WSAECONNABORTED);

    CDnsTcpFraming framing;
    // A reply may arrive in several reads; bytes beyond the announced length are dropped with the
    // buffer.
    uint8_t buffer[4096];
    while (!framing.IsComplete()) {
        const int received = Receive(buffer, sizeof buffer);
        if (received < 0)
            return FailWithLastError(WSAECONNABORTED);
        if (received == 0)
            return Fail(ERROR_GRACEFUL_DISCONNECT);  // closed before the reply was complete
        framing.Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(received)));
    }

    CDnsStream in(framing.Message());
    if (!reply.Read(in))
        return Fail(ERROR_OUTOFMEMORY);
    // Anything but the answer to this request (another identifier, a
    // request rather than a response, another opcode) is not taken as one.
    if (!reply.IsReplyTo(request))
        return Fail(ERROR_INVALID_DATA);
    // A TSIG or TKEY error takes precedence here over the header's RCODE.
    m_responseCode = reply.GetResponseCode();
    return true;
}

bool CDnsUpdate::SendSigned(CDnsPacket& request, CSecurityContext& context)
{
    if (!context.Sign(request))
        return FailWithLastError(ERROR_INVALID_FUNCTION);
    CDnsPacket reply;
    if (!Exchange(request, reply))
        return false;
    // An error reply is not verified; its code already is the result.
    if (m_responseCode != 0)
        return false;
    // m_responseCode goes to Verify, which can replace it with the signature result; the update
    // succeeds only if it is still 0 afterwards.
    context.Verify(reply, m_responseCode);
    return m_responseCode == 0;
}

std::optional<std::wstring> CDnsUpdate::FindDomainController()
{
    // The domain "corp.example" is asked for the SRV record "_ldap._tcp.corp.example", which names
    // a domain controller.
    CDnsPacket query(dns::kOpcodeQuery, L"_ldap._tcp." + m_domain, dns::kTypeSrv);
    CDnsPacket reply;
    if (!Exchange(query, reply))
        return std::nullopt;
    m_responseCode = 0;  // an answer is what counts, whatever the code says
    if (reply.m_answers.empty()) {
        Fail(kNoRecords);
        return std::nullopt;
    }
    // Only the first answer is used; it must be an SRV record with a non-empty target.
    const auto* srv = dynamic_cast<const CSrvRecord*>(reply.m_answers[0].get());
    if (!srv || srv->m_target.empty()) {
        Fail(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return srv->m_target;
}

bool CDnsUpdate::ExchangeKey(const std::wstring& keyName, CBinaryBuffer& token, CDnsPacket& reply)
{
    CDnsPacket query(dns::kOpcodeQuery, keyName, dns::kTypeTkey);
    query.m_answers.push_back(
        std::make_unique<CTkeyRecord>(keyName, dns::kAlgorithmGss, token.Bytes(), m_providers.clock()));
    if (!Exchange(query, reply) || m_responseCode != 0)
        return false;
    const auto* tkey = reply.m_answers.empty() ? nullptr : dynamic_cast<const CTkeyRecord*>(reply.m_answers[0].get());
    if (!tkey) {
        // A reply without a TKEY answer counts as a format error.
        m_responseCode = CSecurityContext::kFormErr;
        return false;
    }
    // Mode, key name and algorithm must match the query, or the answer does not belong to this
    // exchange.
    if (tkey->m_mode != CTkeyRecord::kModeGssApi || !dns::SameName(tkey->m_name, keyName) ||
        !dns::SameName(tkey->m_algorithm, dns::kAlgorithmGss))
        return Fail(kErrorKeyExchangeMismatch);
    // The server's token replaces the client's, ready for the next Negotiate step.
    token = tkey->m_keyData;
    return true;
}

bool CDnsUpdate::UpdateWithGss(CDnsPacket& request)
{
    const std::optional<std::wstring> controller = FindDomainController();
    if (!controller)
        return false;

    std::wstring keyName;
    // A new GUID text names the key, so each negotiation uses a key name of its own.
    if (const DWORD error = NewGuidText(keyName))
        return Fail(error);

    // For example "DNS/dc1.corp.example" for the controller dc1.corp.example.
    const std::wstring principal = L"DNS/" + *controller;
    CGssContext context(keyName, m_providers.newGssSession(), m_providers.clock);
    CBinaryBuffer token;
    std::optional<CDnsPacket> lastReply;
    // Each step's token goes to the server, the one that completes the
    // context too; the server's answer holds its next token.
    for (int step = 0; !context.IsEstablished(); ++step) {
        if (step == kMaxNegotiationSteps)
            return Fail(ERROR_INVALID_DATA);
        if (const uint32_t error = context.Negotiate(principal, token))
            return Fail(error);
        // An empty token means there is nothing to send, which is acceptable only once the context
        // is established.
        if (token.Empty()) {
            if (!context.IsEstablished())
                return Fail(ERROR_INVALID_DATA);  // the package waits for an answer to nothing
            break;
        }
        CDnsPacket reply;
        if (!ExchangeKey(keyName, token, reply))
            return false;
        lastReply = std::move(reply);
    }

    m_securityPackage = context.GetPackageName();
    // The server signs the answer that completes the exchange; a context
    // that completed without any answer was never confirmed by the server.
    if (!lastReply) {
        m_responseCode = CSecurityContext::kFormErr;
        return false;
    }
    // The completing answer's signature must hold before the update is sent under this context.
    if (!context.Verify(*lastReply, m_responseCode))
        return false;
    return SendSigned(request, context);
}

bool CDnsUpdate::SendUpdate(CDnsPacket& request)
{
    // Shared-key methods sign with the configured key and the method's hash, e.g. Sha256 for
    // kHmacSha256.
    if (const std::optional<TsigHash> hash = HashOf(m_method)) {
        CHmacContext context(m_keyName, m_secret, m_providers.clock, *hash);
        return SendSigned(request, context);
    }
    if (m_method == kGss)
        return UpdateWithGss(request);
    CDnsPacket reply;
    // Unsigned: success needs a reply that answers the request with code 0.
    return Exchange(request, reply) && m_responseCode == 0;
}

bool CDnsUpdate::UpdateZone(const std::wstring& zone, const std::wstring& hostNames, bool updateApex, uint32_t address,
                            uint32_t ttl)
{
    m_responseCode = 0;
    m_error = 0;
    m_securityPackage.clear();
    // Deletion applies only to address 0 and only when the registry option DelOfflineRR is
    // non-zero; it defaults to 0.
    const bool deleteOnly = address == 0 && CRegistry::ReadNumber(kOptions, kDelOfflineRR, 0) != 0;
    try {
        CDnsPacket request = zone_update::BuildRequest(zone, hostNames, updateApex, address, ttl, deleteOnly);
        return SendUpdate(request);
    } catch (const std::bad_alloc&) {
        // Running out of memory anywhere in building or exchanging is reported as
        // ERROR_OUTOFMEMORY.
        return Fail(ERROR_OUTOFMEMORY);
    } catch (const CDnsFormatError&) {
        // A zone or host name that DNS cannot carry (a label over 63
        // characters, an empty label as in "web..example.org").
        return Fail(ERROR_INVALID_NAME);
    }
}
