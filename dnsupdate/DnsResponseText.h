#pragma once
// The text shown for the response code of a DNS server's reply.

#include <string>

// For 0 the success text; for an error its text from the string table
// followed by the code's name and number, as in "DNS operation refused.
// (REFUSED, 5)"; a code without a text of its own gets a general one, so an
// error never reads as success.
std::wstring GetDnsResponseText(int code);
