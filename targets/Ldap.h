#pragma once
// A connection to an LDAP server through the system's LDAP library: opening
// it (plain LDAP with StartTLS, or LDAPS), a simple bind, and modifications
// of entries.
//
// Every library call runs on a thread of the system's pool while the
// calling worker waits for it, at most the time-out, and wakes at once on
// Cancel or the program-wide cancel event. A call still running then is
// given up: the session belongs to it until it returns and is ended there,
// so a dead server never holds the worker.
//
// Passwords. On a plain LDAP port the connection asks for TLS first
// (StartTLS). A server that answers it does not do TLS gets the password in
// clear text only when the account allows it (an anonymous bind sends none);
// otherwise the bind is not made (target_rules::kErrorNoTls). The server's
// certificate is checked by the system against its trusted roots and the
// host name unless the account ignores invalid certificates. When the
// library gives no way to check it (it refuses the verification callback),
// a TLS session that is not explicitly trusted fails before the bind
// (target_rules::kErrorCertificateUnchecked).
//
// The last result is an LDAP result code, 1223 when cancelled, or one of
// the errors of target_rules.

#include <windows.h>
#include <winldap.h>

#include <functional>
#include <memory>
#include <string>

#include "util/CancelEvent.h"

class CLdapEntry;

class CLDAP {
public:
    static constexpr DWORD kDefaultPort = 389;

    struct Security {
        bool ldaps = false;               // TLS from the first byte (the LDAPS port)
        bool allowClearText = false;      // a password may go in clear text when no TLS is offered
        bool ignoreInvalidCert = false;   // accept any server certificate
    };

    CLDAP();
    virtual ~CLDAP();
    CLDAP(const CLDAP&) = delete;
    CLDAP& operator=(const CLDAP&) = delete;

    void SetServer(std::wstring host, DWORD port);
    void SetCredentials(std::wstring bindName, std::wstring password);
    void SetSecurity(Security security) { m_security = security; }
    void SetTimeout(DWORD timeoutMs) { m_timeout = timeoutMs; }
    // The event that ends every call of the program (may be null).
    void SetProgramCancelEvent(HANDLE event) { m_programCancel = event; }

    // Opens the session, negotiates TLS and binds. False with the last
    // result set when any step failed (the session is then ended).
    bool Connect();
    // Applies the entry's modifications. No session: 91 (connect error).
    bool Modify(const CLdapEntry& entry);
    // Ends the session (unbind).
    void Close();

    // Any thread: wakes a waiting call, which is given up.
    void Cancel() { m_cancel.Set(); }
    void ResetCancel() { m_cancel.Reset(); }

    ULONG GetLastResult() const { return m_lastResult; }
    void SetLastResult(ULONG result) { m_lastResult = result; }
    bool HasSession() const { return m_session != nullptr; }
    // Whether the session runs over TLS.
    bool IsEncrypted() const { return m_encrypted; }

    // The library's text of an LDAP result code.
    static std::wstring ResultText(ULONG result);

    // The library's session with what its certificate check needs.
    struct Session;

private:

    // Runs call on a pool thread and waits for it; the answer is its result,
    // 1223 when cancelled, or 0x55 (time-out). A call given up owns the
    // session from then on.
    ULONG Call(std::function<ULONG(LDAP*)> call);
    bool Fail(ULONG result);

    std::wstring m_host;
    DWORD m_port = kDefaultPort;
    std::wstring m_bindName;
    std::wstring m_password;
    Security m_security;
    DWORD m_timeout = 30000;
    HANDLE m_programCancel = nullptr;
    CCancelEvent m_cancel;
    std::shared_ptr<Session> m_session;
    ULONG m_lastResult = 0;
    bool m_encrypted = false;
};
