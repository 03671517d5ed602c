#include "ddns/RequestUrl.h"

#include "ddns/HostRules.h"
#include "ddns/Parameter.h"
#include "ddns/RequestValues.h"
#include "ddns/ServiceDefinition.h"
#include "util/SecretMask.h"
#include "util/Utf.h"

namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

struct Separators {
    const wchar_t* first;
    const wchar_t* further;
    const wchar_t* trailing;
    bool names;
};

Separators SeparatorsOf(int format)
{
    switch (format) {
    case 1:
        return {L"/", L"/", L"/", false};
    case 2:
        return {L"?", L"&", L"", false};
    default:
        return {L"?", L"&", L"", true};
    }
}

}  // namespace

std::wstring PercentEncode(std::wstring_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring out;
    for (unsigned char c : utf::ToUtf8(text)) {
        if (IsUnreserved(c)) {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(kHex[c >> 4]);
            out += static_cast<wchar_t>(kHex[c & 0xF]);
        }
    }
    return out;
}

bool GetParameterValue(const CParameter& parameter, IRequestValues& values, std::wstring& value)
{
    if (parameter.IsVariable())
        return values.ResolveVariable(parameter.GetKind(), parameter.transform, value);
    if (parameter.IsSetting())
        return values.GetSettingValue(parameter.name, value);
    value = parameter.value;
    return true;
}

RequestUrl BuildRequestUrl(const CServiceDefinition& service, bool dynamic, bool online, IRequestValues& values)
{
    RequestUrl out{service.GetHttp(dynamic).url, service.GetHttp(dynamic).url};
    const Separators separators = SeparatorsOf(service.format);
    bool any = false;
    for (const CParameter& parameter : service.GetParameters(dynamic)) {
        if (!parameter.AppliesTo(online))
            continue;
        std::wstring value;
        if (!GetParameterValue(parameter, values, value))
            continue;
        if (value.empty() && service.ignoreEmptyParams)
            continue;
        if (parameter.IsTyped())
            value = PercentEncode(value);
        std::wstring piece = any ? separators.further : separators.first;
        if (separators.names && parameter.IsNamed())
            piece += parameter.name + L"=";
        out.url += piece;
        out.display += piece;
        out.url += value;
        out.display += host_rules::IsSecretParameter(parameter) && !value.empty() ? std::wstring(kSecretMask) : value;
        any = true;
    }
    if (any) {
        out.url += separators.trailing;
        out.display += separators.trailing;
    }
    out.display = MaskCredentials(out.display);
    return out;
}
