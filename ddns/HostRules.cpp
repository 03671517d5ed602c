/*
 * Implements the naming rules for dynamic DNS hosts: it trims and joins host names, takes the tld,
 * gtld and subdomain parts of a domain, fits a stored name and domain to a service's domain list,
 * formats a span of seconds, and decides which parameters are secrets. The functions keep no state
 * and can be called in any order. FitDomain ends by calling CutDomain.
 */
#include "ddns/HostRules.h"

#include <array>
#include <cwchar>

#include "ddns/Parameter.h"
#include "util/NoCase.h"

namespace host_rules {

namespace {

// These characters are stripped from both ends of a host name, never from its middle.
constexpr std::wstring_view kTrimmed = L" -@*$?.";

std::wstring_view LastLabel(std::wstring_view domain)
{
    const size_t dot = domain.rfind(L'.');
    // The result is empty both when there is no "." and when the domain ends with one.
    return dot == std::wstring_view::npos ? std::wstring_view() : domain.substr(dot + 1);
}

bool ContainsNoCase(std::wstring_view text, std::wstring_view word)
{
    // Both texts are folded, so "ApiKey" contains "key".
    const std::wstring folded = FoldCase(text);
    return folded.find(FoldCase(word)) != std::wstring::npos;
}

}  // namespace

std::wstring TrimHostName(std::wstring_view hostName)
{
    // For " -web.. " the first kept character is at 2 and the last at 4, which gives "web". A name
    // made only of these characters gives an empty text.
    const size_t first = hostName.find_first_not_of(kTrimmed);
    if (first == std::wstring_view::npos)
        return {};
    const size_t last = hostName.find_last_not_of(kTrimmed);
    return std::wstring(hostName.substr(first, last - first + 1));
}

std::wstring JoinName(std::wstring_view hostName, std::wstring_view domain)
{
    if (hostName.empty())
        return std::wstring(domain);
    std::wstring name(hostName);
    // When the host name is not empty but the domain is, the result keeps a trailing ".", as in
    // "host.".
    if (domain.empty() || domain.front() != L'.')
        name += L'.';
    name += domain;
    return name;
}

std::wstring Gtld(std::wstring_view domain)
{
    return std::wstring(LastLabel(domain));
}

std::wstring Tld(std::wstring_view domain)
{
    const size_t lastDot = domain.rfind(L'.');
    if (lastDot == std::wstring_view::npos)
        return {};
    const std::wstring_view last = domain.substr(lastDot + 1);
    // A last label longer than two characters is returned alone. A leading dot, as in ".uk", gives
    // "uk" and also keeps lastDot - 1 from underflowing.
    if (last.size() > 2 || lastDot == 0)
        return std::wstring(last);
    // For "shop.example.co.uk" the last label is "uk" and the one before it is "co", so the result
    // is "co.uk". For "example.de" there is no earlier dot, so the result is "de".
    const size_t previousDot = domain.rfind(L'.', lastDot - 1);
    if (previousDot == std::wstring_view::npos)
        return std::wstring(last);  // only two labels
    const std::wstring_view previous = domain.substr(previousDot + 1, lastDot - previousDot - 1);
    static constexpr std::array<std::wstring_view, 6> kSecondLevel = {L"com", L"co", L"edu", L"me", L"net", L"org"};
    for (std::wstring_view word : kSecondLevel)
        if (EqualsNoCase(previous, word))
            return std::wstring(domain.substr(previousDot + 1));
    return std::wstring(last);
}

std::wstring Subdomain(std::wstring_view domain)
{
    if (domain.find(L'.') == std::wstring_view::npos)
        return std::wstring(domain);
    const std::wstring_view last = LastLabel(domain);
    // find takes the first occurrence of the last label's text. For "a.dyn.net" that is position
    // 6, which gives "a.dyn". For "net.b.net" it is 0, which gives an empty text.
    const size_t at = domain.find(last);
    if (at == 0 || at == std::wstring_view::npos)
        return {};
    return std::wstring(domain.substr(0, at - 1));
}

std::wstring CutDomain(std::wstring_view hostName, std::wstring_view domain)
{
    if (domain.empty())
        return std::wstring(hostName);
    size_t at = hostName.find(domain);
    if (at == std::wstring_view::npos)
        return std::wstring(hostName);
    if (at > 0 && hostName[at - 1] == L'.')
        --at;
    return std::wstring(hostName.substr(0, at));
}

DomainFit FitDomain(std::wstring_view hostName, std::wstring_view domain, const std::vector<CDomain>& domains,
                    std::wstring_view defaultDomain, std::wstring_view notConfigured)
{
    DomainFit fit{std::wstring(hostName), std::wstring(domain)};
    // A name stored without a domain is looked up whole as the domain, and the host name starts
    // out empty.
    if (fit.domain.empty()) {
        fit.domain = std::move(fit.hostName);
        fit.hostName.clear();
    }
    // An empty name matches only the entry with an empty name, which stands for the user's own
    // domain. Other names match without regard to letter case.
    auto find = [&](std::wstring_view name) -> const CDomain* {
        for (const CDomain& entry : domains)
            if (name.empty() ? entry.name.empty() : EqualsNoCase(entry.name, name))
                return &entry;
        return nullptr;
    };
    const CDomain* own = find(L"");
    const CDomain* entry = find(fit.domain);
    // An unknown domain keeps its text under the own-domain entry when the service has one.
    // Otherwise it is replaced by the default domain, whose entry may also be missing, and then
    // all flags stay false.
    if (!entry) {
        if (own) {
            entry = own;
        } else {
            fit.domain = std::wstring(defaultDomain);
            entry = find(fit.domain);
        }
    }
    if (entry) {
        fit.ownDomain = entry->name.empty();
        fit.selectable = entry->selectable;
        // Only a domain the user cannot choose fixes the mode.
        fit.dynamicKnown = !entry->selectable;
        fit.dynamic = entry->dynamic;
    }
    // The cut uses the domain after any replacement above.
    fit.hostName = CutDomain(fit.hostName, fit.domain);
    if (!fit.ownDomain && fit.hostName.empty())
        fit.hostName = std::wstring(notConfigured);
    return fit;
}

std::wstring FormatSpan(uint64_t seconds)
{
    wchar_t text[64];
    // For example, 90061 seconds gives "1 01:01:01".
    std::swprintf(text, 64, L"%llu %02u:%02u:%02u", static_cast<unsigned long long>(seconds / 86400),
                  static_cast<unsigned>(seconds / 3600 % 24), static_cast<unsigned>(seconds / 60 % 60),
                  static_cast<unsigned>(seconds % 60));
    return text;
}

bool IsSecretParameter(const CParameter& parameter)
{
    // A variable is secret by its kind alone, whatever its name.
    if (parameter.IsVariable()) {
        const int kind = parameter.GetKind();
        return kind == param_kind::kPassword || kind == param_kind::kPasswordHash ||
               kind == param_kind::kMd5Password;
    }
    if (!parameter.IsSetting())
        return false;
    // Only user settings are checked by their words. Any other parameter that is not a variable is
    // never secret.
    for (std::wstring_view word : {L"pass", L"key", L"token", L"secret"})
        if (ContainsNoCase(parameter.name, word) || ContainsNoCase(parameter.label, word))
            return true;
    return false;
}

}  // namespace host_rules
