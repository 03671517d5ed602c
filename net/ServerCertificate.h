#pragma once
// The system's verdict on the certificate a TLS server showed: its chain to
// a trusted root and the SSL policy for the server's name.

#include <windows.h>
#include <wincrypt.h>

#include <string_view>

// 0 when the certificate is good for serverName, else the error
// (CERT_E_UNTRUSTEDROOT, CERT_E_CN_NO_MATCH, CERT_E_EXPIRED...).
DWORD CheckServerCertificate(PCCERT_CONTEXT certificate, std::wstring_view serverName);
