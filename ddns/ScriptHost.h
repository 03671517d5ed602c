#pragma once
// What a scripted TCP dialogue needs of the host it runs for: the values of
// variables and parameters, the account password, the challenge, the code
// page of the server, and a place for debug lines.

#include <string>
#include <string_view>

class IScriptHost {
public:
    virtual ~IScriptHost() = default;

    // The value of a plug-in variable (untransformed). False for a kind
    // the host does not know.
    virtual bool ResolveVariable(int kind, std::wstring& value) = 0;
    // The value of the service parameter `name` for the host's mode and
    // state; `secret` tells that it carries a password.
    virtual bool FindParameterValue(std::wstring_view name, std::wstring& value, bool& secret) = 0;
    virtual std::wstring GetPassword() = 0;
    virtual std::wstring GetChallenge() = 0;
    virtual void SetChallenge(const std::wstring& challenge) = 0;
    // Text as the server takes it (the ANSI code page on Windows), and back.
    virtual std::string ToNarrow(std::wstring_view text) = 0;
    virtual std::wstring FromNarrow(std::string_view bytes) = 0;
    // A debug line of the dialogue; secrets are already masked.
    virtual void Debug(const std::wstring& line) { (void)line; }
};
