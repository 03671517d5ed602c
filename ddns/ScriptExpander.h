#pragma once
// The template language of scripted TCP dialogues:
//   "%name"      the value of a plug-in variable (prefix match); "%%" is "%"
//   "$name"      the value of a service parameter; "$$" is "$"
//   "<cr>"       a carriage return and a line feed (any case)
//   "@f(arg)"    a function of the expanded argument: "" (the argument),
//                "md5", "sha256", "sha384", "sha512" (lower-case hex
//                digests), "gnudip" (the GnuDIP response to the challenge);
//                another name is taken as "md5"; "@@" is "@"
// Besides the text, it builds the same text with every password, and
// everything computed from one, masked, for debug output.

#include <string>
#include <string_view>
#include <vector>

class IScriptHost;

class CScriptExpander {
public:
    struct Result {
        std::wstring text;
        std::wstring display;  // the text with its secrets masked
    };

    explicit CScriptExpander(IScriptHost& host) : m_host(host) {}

    Result Expand(std::wstring_view templateText);
    // The secret values met so far, to mask them in replies as well.
    const std::vector<std::wstring>& GetSecrets() const { return m_secrets; }

private:
    // The end of a parameter name: the first blank, "%", "@", "<", "$", "(" or ")".
    static size_t ParameterNameEnd(std::wstring_view text, size_t start);
    void Append(Result& out, const std::wstring& value, bool secret);
    void Expand(std::wstring_view text, Result& out, bool& secret, int depth);
    // A well-formed "@name(argument)" at `pos`: its parts and its end.
    static bool ParseCall(std::wstring_view text, size_t pos, std::wstring_view& name, std::wstring_view& argument,
                          size_t& end);
    std::wstring Call(std::wstring_view name, const std::wstring& argument);

    IScriptHost& m_host;
    std::vector<std::wstring> m_secrets;
};
