#pragma once
// The placeholders of REST requests: "{name}" in a URL, header or body
// stands for a value computed for each update. A name is, in this order of
// search (letter case ignored):
//   - a value an earlier lookup took from its answer;
//   - a parameter of the host's mode ([Dynamic-Common] ...): a variable,
//     a user setting or a constant, as the parameter would be sent;
//   - one of the variable names of the plug-in format ("ipaddr",
//     "password", "dnsname", ...), without the "%".
// Values are escaped for where they go: percent-encoded in URLs and form
// bodies, JSON-escaped in JSON bodies, made plain in the JSON paths of
// lookup values ("records[name={subdomain}].id"); a header value holding a line break
// or another control character is refused, so no value can add a header.
// Text between braces that is not a name ("{}", "{\"a\":1}") stays as written.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CServiceDefinition;
class IRequestValues;

class CRestPlaceholders {
public:
    // Path: a step of a JSON path (CJsonValue::Find), its special characters
    // made plain with "\".
    enum class Escape { Url, Header, Json, Form, Path };

    struct Text {
        std::wstring text;
        std::wstring display;  // secret values masked, for debug lines
    };

    CRestPlaceholders(const CServiceDefinition& service, bool dynamic, bool online, IRequestValues& values);

    // A value taken from a lookup's answer.
    void Set(const std::wstring& name, const std::wstring& value);

    // The template with its placeholders filled; false when a placeholder
    // has no value or a header value would break its line.
    bool Expand(std::wstring_view text, Escape escape, Text& out);

    // The placeholder names a text uses, in order.
    static std::vector<std::wstring> Names(std::wstring_view text);
    // Whether a name is a variable of the plug-in format.
    static bool IsVariableName(std::wstring_view name);

private:
    bool Resolve(const std::wstring& name, std::wstring& value, bool& secret);

    const CServiceDefinition& m_service;
    const bool m_dynamic;
    const bool m_online;
    IRequestValues& m_values;
    std::map<std::wstring, std::wstring> m_found;  // folded name -> value
};
