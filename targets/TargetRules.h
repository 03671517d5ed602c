#pragma once
// The rules of the directory and file targets that need no operating
// system: how an LDAP or FTP outcome becomes an update status, and which
// answers to a StartTLS request mean that the server offers no TLS.

#include <cstdint>

namespace target_rules {

// Errors of this program's own, kept as an item's last error beside the
// LDAP result codes and the system's error numbers (bit 29: application
// codes).
constexpr uint32_t kErrorNoTls = 0x20000001;               // only a clear-text login is possible
constexpr uint32_t kErrorCertificateUnchecked = 0x20000002;  // the system cannot check the certificate

constexpr uint32_t kErrorCancelled = 1223;
// LDAP result codes the client library produces itself.
constexpr uint32_t kLdapServerDown = 0x51;
constexpr uint32_t kLdapTimeout = 0x55;
constexpr uint32_t kLdapNoMemory = 0x5A;
constexpr uint32_t kLdapConnectError = 0x5B;
// The highest LDAP result code (the client's included).
constexpr uint32_t kLdapLastResultCode = 0x61;

// True when a failed StartTLS request was answered by the server with a
// result that says it does not do TLS (protocol error, unavailable,
// unwilling...), so that the session is still usable in clear text. Codes
// the client library makes itself (server down, connect or local error,
// time-out) mean the TLS negotiation itself failed.
bool IsTlsNotOffered(uint32_t startTlsResult);

// The status of an LDAP update that failed while connecting (opening,
// TLS, bind), and one whose modification failed.
int LdapConnectFailureStatus(uint32_t error);
int LdapModifyFailureStatus(uint32_t error);

// The status of an FTP upload that ended with this error (0: success).
int FtpStatusFromError(uint32_t error);

}  // namespace target_rules
