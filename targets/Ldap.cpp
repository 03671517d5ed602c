/*
 * Implements CLDAP around a shared Session that owns the library's handle and unbinds it when
 * destroyed. Every library call goes through Call, which hands it, with a share of the session, to
 * a pool thread. Call then waits on a done event, the connection's cancel event and the optional
 * program-wide event. Connect runs init, options, certificate check, connect, StartTLS and bind in
 * that order, and each failure goes through Fail. A process-wide map from handle to Session,
 * guarded by a mutex, lets the certificate callback find the host name and record its error.
 */
#include "targets/Ldap.h"

#include <wincrypt.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>

#include "net/ServerCertificate.h"
#include "targets/LdapEntry.h"
#include "targets/TargetRules.h"
#include "util/PoolThread.h"
#include "util/UniqueHandle.h"

using namespace target_rules;

// The library's session, ended when its last owner (the connection, or a
// call given up) lets it go.
struct CLDAP::Session {
    Session(LDAP* session, std::wstring hostName);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Lets the library hand the server's certificate to this program; false
    // when it refuses to.
    bool InstallCertificateCheck(bool acceptAny);
    // A failed call's result, or the certificate's error when the check
    // refused the certificate.
    ULONG Explain(ULONG result) const
    {
        // This is what lets a connect that failed because of a refused certificate report the
        // certificate's error.
        const DWORD error = certificateError.load();
        return error != 0 ? error : result;
    }

    LDAP* ld;
    std::wstring host;
    // Written by the callback on a library thread and read by the worker, hence atomic; 0 means no
    // refusal.
    std::atomic<DWORD> certificateError{0};
};

namespace {

// The sessions whose certificate check runs, by the library's handle.
std::mutex g_checksLock;
std::map<LDAP*, CLDAP::Session*>& Checks()
{
    static std::map<LDAP*, CLDAP::Session*> checks;
    return checks;
}

BOOLEAN LDAPAPI VerifyServerCertificate(PLDAP connection, PCCERT_CONTEXT certificate)
{
    // The session lives while its call runs (the call holds a share), and
    // the library calls this only during a call.
    CLDAP::Session* session = nullptr;
    {
        std::lock_guard lock(g_checksLock);
        // The callback gets only the handle, so the map is its way to reach the session's host
        // name.
        auto found = Checks().find(connection);
        if (found != Checks().end())
            session = found->second;
    }
    // Without a certificate or a registered session, the certificate is refused as untrusted.
    DWORD error = static_cast<DWORD>(CERT_E_UNTRUSTEDROOT);
    if (certificate && session) {
        error = CheckServerCertificate(certificate, session->host);
        session->certificateError = error;
    }
    // The library hands the callback a reference of its own.
    if (certificate)
        CertFreeCertificateContext(certificate);
    return error == 0;
}

// Installed when the account ignores invalid certificates: it frees the reference and accepts,
// recording nothing.
BOOLEAN LDAPAPI AcceptServerCertificate(PLDAP, PCCERT_CONTEXT certificate)
{
    if (certificate)
        CertFreeCertificateContext(certificate);
    return TRUE;
}

l_timeval ToTimeval(DWORD ms)
{
    // 30000 ms gives 30 seconds and 0 microseconds; 1500 ms gives 1 second and 500000
    // microseconds.
    return l_timeval{static_cast<LONG>(ms / 1000), static_cast<LONG>(ms % 1000 * 1000)};
}

}  // namespace

CLDAP::Session::Session(LDAP* session, std::wstring hostName) : ld(session), host(std::move(hostName)) {}

CLDAP::Session::~Session()
{
    {
        std::lock_guard lock(g_checksLock);
        // Unregistered before the unbind, so the map no longer names a session being destroyed.
        Checks().erase(ld);
    }
    ldap_unbind(ld);
}

bool CLDAP::Session::InstallCertificateCheck(bool acceptAny)
{
    if (acceptAny)
        return ldap_set_optionW(ld, LDAP_OPT_SERVER_CERTIFICATE,
                                reinterpret_cast<void*>(&AcceptServerCertificate)) == LDAP_SUCCESS;
    {
        std::lock_guard lock(g_checksLock);
        // Registered before the option is set, so the callback finds the session from its first
        // call.
        Checks()[ld] = this;
    }
    if (ldap_set_optionW(ld, LDAP_OPT_SERVER_CERTIFICATE, reinterpret_cast<void*>(&VerifyServerCertificate)) ==
        LDAP_SUCCESS)
        return true;
    std::lock_guard lock(g_checksLock);
    Checks().erase(ld);
    return false;
}

CLDAP::CLDAP() = default;

CLDAP::~CLDAP()
{
    Close();
}

void CLDAP::SetServer(std::wstring host, DWORD port)
{
    m_host = std::move(host);
    m_port = port;
}

void CLDAP::SetCredentials(std::wstring bindName, std::wstring password)
{
    m_bindName = std::move(bindName);
    m_password = std::move(password);
}

void CLDAP::Close()
{
    m_session.reset();
    m_encrypted = false;
}

bool CLDAP::Fail(ULONG result)
{
    // Explained before Close drops the session, so a certificate refusal is not lost.
    m_lastResult = m_session ? m_session->Explain(result) : result;
    Close();
    return false;
}

std::wstring CLDAP::ResultText(ULONG result)
{
    const wchar_t* text = ldap_err2stringW(result);
    return text ? text : L"";
}

ULONG CLDAP::Call(std::function<ULONG(LDAP*)> call)
{
    if (m_cancel.IsCancelled())
        return kErrorCancelled;
    // Without a session or a cancel event there is nothing to run or to wait on; this is reported
    // as a connect error.
    if (!m_session || !m_cancel.Handle())
        return kLdapConnectError;
    struct Outcome {
        UniqueKernelHandle done;
        std::atomic<ULONG> result{0};
    };
    std::shared_ptr<Outcome> outcome;
    bool started = false;
    try {
        outcome = std::make_shared<Outcome>();
        outcome->done.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // The task holds shared copies of the session and the outcome, so both outlive this
        // function when the wait gives up.
        started = outcome->done && RunOnPoolThread([session = m_session, outcome, call = std::move(call)] {
            outcome->result = call(session->ld);
            SetEvent(outcome->done.get());
        });
    } catch (const std::bad_alloc&) {
    }
    if (!started)
        return kLdapNoMemory;

    // The program-wide event comes last, so a count of 2 leaves it out when it is null.
    HANDLE waits[3] = {outcome->done.get(), m_cancel.Handle(), m_programCancel};
    const DWORD wait = WaitForMultipleObjects(m_programCancel ? 3 : 2, waits, FALSE, m_timeout);
    if (wait == WAIT_OBJECT_0)
        return outcome->result;
    // Given up: the call keeps its share of the session and ends it when
    // the library returns.
    Close();
    // Only a time-out gives 0x55; any other wait result gives 1223.
    return wait == WAIT_TIMEOUT ? kLdapTimeout : kErrorCancelled;
}

bool CLDAP::Connect()
{
    Close();
    if (m_cancel.IsCancelled())
        return Fail(kErrorCancelled);
    LDAP* ld = m_security.ldaps ? ldap_sslinitW(const_cast<wchar_t*>(m_host.c_str()), m_port, 1)
                                : ldap_initW(const_cast<wchar_t*>(m_host.c_str()), m_port);
    if (!ld) {
        const ULONG error = LdapGetLastError();
        return Fail(error != 0 ? error : kLdapConnectError);
    }
    try {
        m_session = std::make_shared<Session>(ld, m_host);
    } catch (const std::bad_alloc&) {
        // The Session does not own ld yet, so ld is unbound here directly.
        ldap_unbind(ld);
        return Fail(kLdapNoMemory);
    }
    ULONG version = LDAP_VERSION3;
    ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    // A referral would take the bind and its password to another server.
    ldap_set_optionW(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    // Installed before the connect so that the callback is in place for any TLS handshake.
    const bool canCheck = m_session->InstallCertificateCheck(m_security.ignoreInvalidCert);

    // Copied so that the task does not refer to this object, which a given-up call may outlive.
    const DWORD timeout = m_timeout;
    ULONG result = Call([timeout](LDAP* session) {
        l_timeval limit = ToTimeval(timeout);
        return ldap_connect(session, &limit);
    });
    if (result != 0)
        return Fail(result);
    if (m_security.ldaps) {
        m_encrypted = true;
    } else {
        result = Call([](LDAP* session) {
            ULONG serverResult = 0;
            LDAPMessage* message = nullptr;
            const ULONG started = ldap_start_tls_sW(session, &serverResult, &message, nullptr, nullptr);
            if (message)
                ldap_msgfree(message);
            return started;
        });
        // When TLS is not offered, the session goes on in clear text if there is no password or
        // the account allows it.
        if (result == 0)
            m_encrypted = true;
        else if (!IsTlsNotOffered(result))
            return Fail(result);
        else if (!m_password.empty() && !m_security.allowClearText)
            return Fail(kErrorNoTls);
    }
    if (m_encrypted && !canCheck && !m_security.ignoreInvalidCert)
        return Fail(kErrorCertificateUnchecked);

    // Empty values become null, which gives an anonymous bind.
    result = Call([bindName = m_bindName, password = m_password](LDAP* session) {
        return ldap_simple_bind_sW(session, bindName.empty() ? nullptr : const_cast<wchar_t*>(bindName.c_str()),
                                   password.empty() ? nullptr : const_cast<wchar_t*>(password.c_str()));
    });
    if (result != 0)
        return Fail(result);
    m_lastResult = 0;
    return true;
}

bool CLDAP::Modify(const CLdapEntry& entry)
{
    if (!m_session) {
        m_lastResult = kLdapConnectError;
        return false;
    }
    std::shared_ptr<CLdapEntry::ModArray> mods;
    try {
        mods = entry.BuildModArray();
    } catch (const std::bad_alloc&) {
        m_lastResult = kLdapNoMemory;
        return false;
    }
    // The call may outlive this one (given up): it keeps its own copies.
    m_lastResult = Call([mods, dn = entry.GetDistinguishedName()](LDAP* session) {
        return ldap_modify_sW(session, const_cast<wchar_t*>(dn.c_str()), mods->Get());
    });
    // A refused modify does not go through Fail, so the session stays open; only a given-up call
    // closes it.
    return m_lastResult == 0;
}
