/*
 * Maps the names a plug-in file uses for variables, setting types and password transforms to kinds
 * through three fixed tables, packs a kind into the flag bits, and checks user settings.
 * ValidateSetting splits a "boolean" or "list" with SplitItems and normalizes a "number" with
 * ReadLeadingInt, which reads like atoi but clamps instead of overflowing.
 */
#include "ddns/Parameter.h"

#include <algorithm>
#include <cstdint>

#include "util/NoCase.h"

namespace {

struct NamedKind {
    std::wstring_view name;
    int kind;
};

// In search order: the first name that begins a text wins.
constexpr NamedKind kVariables[] = {
    {L"useragent", param_kind::kUserAgent},   {L"login", param_kind::kLogin},
    {L"password", param_kind::kPassword},     {L"hostname", param_kind::kHostName},
    {L"dnsname", param_kind::kDnsName},       {L"domain", param_kind::kDomain},
    {L"subdomain", param_kind::kSubdomain},   {L"tld", param_kind::kTld},
    {L"gtld", param_kind::kGtld},             {L"owndomain", param_kind::kOwnDomain},
    {L"online", param_kind::kOnline},         {L"state", param_kind::kState},
    {L"connection", param_kind::kConnection}, {L"lastip", param_kind::kLastIp},
    {L"ipaddr", param_kind::kIpAddress},      {L"port", param_kind::kPort},
    {L"challenge", param_kind::kChallenge},   {L"salt", param_kind::kChallenge},
    {L"timegen", param_kind::kTimeGen},       {L"pswhash", param_kind::kPasswordHash},
    {L"md5password", param_kind::kMd5Password}, {L"sign", param_kind::kSign},
    {L"tick", param_kind::kTick},             {L"uptime", param_kind::kUptime},
    {L"loguser", param_kind::kLogUser},
};

constexpr NamedKind kSettingTypes[] = {
    {L"string", param_kind::kString}, {L"number", param_kind::kNumber}, {L"boolean", param_kind::kBoolean},
    {L"list", param_kind::kList},     {L"cname", param_kind::kCname},
};

constexpr NamedKind kTransforms[] = {
    {L"", static_cast<int>(PasswordTransform::Plain)},       {L"md5", static_cast<int>(PasswordTransform::Md5)},
    {L"sha256", static_cast<int>(PasswordTransform::Sha256)}, {L"sha384", static_cast<int>(PasswordTransform::Sha384)},
    {L"sha512", static_cast<int>(PasswordTransform::Sha512)}, {L"gnudip", static_cast<int>(PasswordTransform::GnuDip)},
};

}  // namespace

void CParameter::SetKind(int kind)
{
    // Only the 16 kind bits from bit 5 change; the mode and marker bits stay. Kind 29 (kList)
    // becomes 29 << 5 = 928 in those bits.
    flags = (flags & ~kKindMask) | ((static_cast<uint32_t>(kind) << kKindShift) & kKindMask);
}

int CParameter::MatchVariable(std::wstring_view text, size_t& length)
{
    for (const NamedKind& v : kVariables) {
        // A prefix test, so "hostname.example" gives kHostName with length 8, the part of the text
        // the name covers.
        if (text.size() >= v.name.size() && EqualsNoCase(text.substr(0, v.name.size()), v.name)) {
            length = v.name.size();
            return v.kind;
        }
    }
    length = 0;
    return 0;
}

int CParameter::MatchSettingType(std::wstring_view type)
{
    for (const NamedKind& t : kSettingTypes) {
        if (EqualsNoCase(type, t.name))
            return t.kind;
    }
    return 0;
}

PasswordTransform CParameter::MatchTransform(std::wstring_view text)
{
    for (const NamedKind& t : kTransforms) {
        if (EqualsNoCase(text, t.name))
            return static_cast<PasswordTransform>(t.kind);
    }
    // An empty text matched Plain in the table; any other unknown name, such as "sha1", falls back
    // to Md5.
    return PasswordTransform::Md5;
}

void CParameter::SplitItems()
{
    items.clear();
    choice.clear();
    bool marked = false;
    size_t pos = 0;
    while (pos < value.size()) {
        // Both "|" and a blank separate items; repeated separators leave empty tokens, which are
        // skipped, so "yes||no" has two items.
        size_t end = value.find_first_of(L"| ", pos);
        if (end == std::wstring::npos)
            end = value.size();
        std::wstring token = value.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;
        if (token[0] == L'*') {
            // Strips the mark with any blanks after it: "*no" becomes "no". When several items are
            // marked, the last one becomes the choice.
            const size_t start = token.find_first_not_of(L"\t\n *");
            token.erase(0, start == std::wstring::npos ? token.size() : start);
            choice = token;
            marked = true;
        }
        items.push_back(std::move(token));
    }
    if (!marked && !items.empty())
        choice = items.front();
    value = choice;
}

bool CParameter::ValidateSetting()
{
    switch (GetKind()) {
    case param_kind::kNumber:
        // Only a value that reads as 0, such as "abc" or "-0", is rewritten; "007" reads as 7 and
        // is kept as written.
        if (ReadLeadingInt(value) == 0)
            value = L"0";
        return true;
    case param_kind::kBoolean:
    case param_kind::kList:
        SplitItems();
        // A single item leaves nothing to choose, so false asks for the setting to be dropped; its
        // items and value are already replaced by then.
        return items.size() >= 2;
    default:
        return true;
    }
}

int32_t ReadLeadingInt(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // Values beyond the 32-bit range are clamped.
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min(value * 10 + (text[i] - L'0'), limit);
    return static_cast<int32_t>(negative ? -value : value);
}
