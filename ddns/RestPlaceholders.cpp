/*
 * Fills the "{name}" placeholders of REST request templates. PlaceholderAt recognises one
 * placeholder, and Names uses it to list them. Expand copies literal characters and replaces each
 * placeholder with the value Resolve finds, escaped for its destination. It collects secret values
 * so they can be masked in the display copy. Resolve looks first at the values stored by Set, then
 * at the mode's parameters, then at bare variable names. Values must therefore be Set before
 * expanding any text that needs them.
 */
#include "ddns/RestPlaceholders.h"

#include <cwchar>

#include "ddns/HostRules.h"
#include "ddns/JsonValue.h"
#include "ddns/Parameter.h"
#include "ddns/RequestUrl.h"
#include "ddns/RequestValues.h"
#include "ddns/ServiceDefinition.h"
#include "util/NoCase.h"
#include "util/PercentEncoding.h"
#include "util/SecretMask.h"

namespace {

bool IsNameCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'-';
}

// The placeholder at `at` ("{name}"): its length, 0 when there is none.
size_t PlaceholderAt(std::wstring_view text, size_t at)
{
    // A placeholder needs at least one name character right after "{" and a "}" right after the
    // last one. For "{ip}x" at 0, end stops at 3 and the length is 4. "{}" and "{\"a\":1}" give 0,
    // so their braces are copied as they are.
    if (text[at] != L'{')
        return 0;
    size_t end = at + 1;
    while (end < text.size() && IsNameCharacter(text[end]))
        ++end;
    // Checking end < size first keeps an unterminated "{abc" from being read past its end.
    return end > at + 1 && end < text.size() && text[end] == L'}' ? end + 1 - at : 0;
}

// The kind of a variable name that is the whole name, 0 for none.
int VariableKind(std::wstring_view name)
{
    size_t length = 0;
    const int kind = CParameter::MatchVariable(name, length);
    // The match must cover the whole name, so a name that merely begins with a variable name is
    // not taken for that variable.
    return kind != 0 && length == name.size() ? kind : 0;
}

bool IsSecretKind(int kind)
{
    return kind == param_kind::kPassword || kind == param_kind::kPasswordHash || kind == param_kind::kMd5Password;
}

}  // namespace

CRestPlaceholders::CRestPlaceholders(const CServiceDefinition& service, bool dynamic, bool online,
                                     IRequestValues& values)
    : m_service(service), m_dynamic(dynamic), m_online(online), m_values(values)
{
}

void CRestPlaceholders::Set(const std::wstring& name, const std::wstring& value)
{
    // Keys are folded so lookups ignore letter case; a second Set of the same folded name replaces
    // the first value.
    m_found[FoldCase(name)] = value;
}

bool CRestPlaceholders::IsVariableName(std::wstring_view name)
{
    return VariableKind(name) != 0;
}

std::vector<std::wstring> CRestPlaceholders::Names(std::wstring_view text)
{
    std::vector<std::wstring> names;
    for (size_t at = 0; at < text.size(); ++at)
        if (const size_t length = PlaceholderAt(text, at)) {
            names.emplace_back(text.substr(at + 1, length - 2));
            // Skips to the closing "}"; the loop's increment then moves past it.
            at += length - 1;
        }
    return names;
}

bool CRestPlaceholders::Resolve(const std::wstring& name, std::wstring& value, bool& secret)
{
    secret = false;
    // A value taken from a lookup hides a parameter or variable of the same name.
    if (const auto found = m_found.find(FoldCase(name)); found != m_found.end()) {
        value = found->second;
        return true;
    }
    for (const CParameter& parameter : m_service.GetParameters(m_dynamic)) {
        if (!EqualsNoCase(parameter.name, name) || !parameter.AppliesTo(m_online))
            continue;
        secret = host_rules::IsSecretParameter(parameter);
        // The first matching parameter decides the outcome. If it yields no value, Resolve fails
        // without falling back to the variable names.
        return GetParameterValue(parameter, m_values, value);
    }
    const int kind = VariableKind(name);
    if (kind == 0)
        return false;
    // With appendPort set, an IP address placeholder takes the address-and-port variable, and its
    // value is not marked secret.
    if (kind == param_kind::kIpAddress && m_service.appendPort)
        return m_values.ResolveVariable(param_kind::kAddressAndPort, PasswordTransform::Plain, value);
    secret = IsSecretKind(kind);
    return m_values.ResolveVariable(kind, PasswordTransform::Plain, value);
}

bool CRestPlaceholders::Expand(std::wstring_view text, Escape escape, Text& out)
{
    out = {};
    std::vector<std::wstring> secrets;
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t length = PlaceholderAt(text, at);
        if (length == 0) {
            out.text += text[at];
            continue;
        }
        std::wstring value;
        bool secret = false;
        // One unresolved placeholder makes the whole expansion fail, and out keeps the partial
        // text built so far.
        if (!Resolve(std::wstring(text.substr(at + 1, length - 2)), value, secret))
            return false;
        switch (escape) {
        case Escape::Url:
        case Escape::Form:
            value = PercentEncode(value);
            break;
        case Escape::Json:
            value = CJsonValue::Escape(value);
            break;
        case Escape::Path: {
            std::wstring plain;
            for (const wchar_t c : value) {
                if (wcschr(L".[]=,\\", c))
                    plain += L'\\';
                plain += c;
            }
            value = std::move(plain);
            break;
        }
        case Escape::Header:
            // A value with a control character is refused, so it cannot end the header line.
            for (const wchar_t c : value)
                if (c < 0x20 || c == 0x7F)
                    return false;
            break;
        }
        // The escaped value is recorded because that form is what appears in out.text, which is
        // where MaskSecrets looks for it.
        if (secret && !value.empty())
            secrets.push_back(value);
        out.text += value;
        at += length - 1;
    }
    out.display = MaskCredentials(MaskSecrets(out.text, secrets));
    return true;
}
