/*
 * Builds the URL of a plain HTTP update. It starts from the URL of the chosen mode and appends
 * each parameter that applies to the online state and yields a value, using separators chosen by
 * the service's format. Alongside the URL it builds a display copy in which secret parameter
 * values are masked. GetParameterValue decides where each parameter's value comes from.
 */
#include "ddns/RequestUrl.h"

#include "util/PercentEncoding.h"

#include "ddns/HostRules.h"
#include "ddns/Parameter.h"
#include "ddns/RequestValues.h"
#include "ddns/ServiceDefinition.h"
#include "util/SecretMask.h"
#include "util/Utf.h"

namespace {

// first goes before the first appended value and further before each later one. trailing is added
// once, after the last value, and only if any value was appended. names says whether named
// parameters get "name=".
struct Separators {
    const wchar_t* first;
    const wchar_t* further;
    const wchar_t* trailing;
    bool names;
};

// Any format other than 1 and 2 falls back to the query layout with names.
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

bool GetParameterValue(const CParameter& parameter, IRequestValues& values, std::wstring& value)
{
    // The order matters: a variable is resolved before a setting is looked up, and only a
    // parameter that is neither is sent as its written value.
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
        // Example: format 2 with values "a" and "b" gives "?a&b". Format 1 gives "/a/b/" because
        // its trailing "/" is added after the loop.
        std::wstring piece = any ? separators.further : separators.first;
        if (separators.names && parameter.IsNamed())
            piece += parameter.name + L"=";
        out.url += piece;
        out.display += piece;
        out.url += value;
        // An empty secret value stays empty in the display copy, so the mask never suggests that a
        // value was sent.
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
