#pragma once
// The naming rules of dynamic DNS hosts that need no operating system: the
// full name of a host, the parts of its domain that plug-in variables ask
// for, how a stored domain is fitted to its service, and which request
// values are secrets that debug lines must hide.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ddns/Domain.h"

class CParameter;

namespace host_rules {

// The host name without the blanks, "-", "@", "*", "$", "?" and "." at its ends.
std::wstring TrimHostName(std::wstring_view hostName);
// host name + "." + domain ("." left out when the domain begins with one);
// the domain alone for an empty host name.
std::wstring JoinName(std::wstring_view hostName, std::wstring_view domain);

// "tld": the last label; the last two when the last has at most two
// characters, the domain has three labels or more and the one before the
// last is "com", "co", "edu", "me", "net" or "org". Empty without a ".".
std::wstring Tld(std::wstring_view domain);
// "gtld": the text after the last "."; empty without one.
std::wstring Gtld(std::wstring_view domain);
// "subdomain": the domain without its last label; the whole domain without
// a "."; empty when the last label occurs at the start.
std::wstring Subdomain(std::wstring_view domain);

// How a host's stored name and domain fit its service's domains.
struct DomainFit {
    std::wstring hostName;
    std::wstring domain;
    bool ownDomain = false;
    bool selectable = false;
    bool dynamicKnown = false;  // the entry decides the mode...
    bool dynamic = false;       // ...and this is it
};
// Fits a stored name and domain to the service's domains: an empty domain
// takes the host name; an unknown domain moves to the default domain, or
// stays as the user's own when the service takes own domains; a host name
// that repeats the domain is cut before it. `notConfigured` replaces an
// empty host name outside an own domain.
DomainFit FitDomain(std::wstring_view hostName, std::wstring_view domain, const std::vector<CDomain>& domains,
                    std::wstring_view defaultDomain, std::wstring_view notConfigured);
// The host name cut before the first occurrence of the domain (letter case
// counts), together with a "." just before it.
std::wstring CutDomain(std::wstring_view hostName, std::wstring_view domain);

// "%D %H:%M:%S" of a span: whole days, then two-digit hours, minutes and seconds.
std::wstring FormatSpan(uint64_t seconds);

// Whether a request value of this parameter must not appear in debug
// lines: a password or a value made from one, or a user setting whose name
// or label speaks of a password, key, token or secret.
bool IsSecretParameter(const CParameter& parameter);

}  // namespace host_rules
