#pragma once
// The names of DNS response codes (RFC 1035, 2136, 2845, 2930): "REFUSED"
// for 5, "BADSIG" for 16. Used where a refused update is shown to the user.

#include <string>

// Empty for a code without a name.
std::wstring DnsResponseCodeName(int code);
