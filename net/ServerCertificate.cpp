/*
 * Checks a TLS server's certificate. It builds the chain with the default chain engine, using the
 * certificate's own store for extra certificates. It then applies the SSL policy for a server of
 * the given name. It answers 0 when the policy passes, or else the policy's or the system's error
 * code.
 */
#include "net/ServerCertificate.h"

#include <string>

DWORD CheckServerCertificate(PCCERT_CONTEXT certificate, std::wstring_view serverName)
{
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof chainPara;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0, nullptr,
                                 &chain))
        return GetLastError();
    // pwszServerName needs a writable, null-terminated string, which the view alone does not
    // promise.
    std::wstring name(serverName);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS result{};
    result.cbSize = sizeof result;
    // A successful call only means the check ran; the verdict is in result.dwError.
    const DWORD error = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &result)
                            ? result.dwError
                            : GetLastError();
    // The chain is freed on both outcomes, once the policy has been read.
    CertFreeCertificateChain(chain);
    return error;
}
