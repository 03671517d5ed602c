/*
 * Implements IScriptHost over plain maps, so script tests control every value: variables by kind,
 * named parameters with a secret flag, the password, and a challenge that scripts may overwrite.
 * Narrow text is converted as UTF-8 both ways, and each Debug line is appended to debug for tests
 * to inspect.
 */
#pragma once
// A host for script tests: fixed variable and parameter values, UTF-8 as
// the server's code page, debug lines kept.

#include <map>
#include <string>
#include <vector>

#include "ddns/Parameter.h"
#include "ddns/ScriptHost.h"
#include "util/Utf.h"

class CFakeScriptHost : public IScriptHost {
public:
    std::map<int, std::wstring> variables = {
        {param_kind::kIpAddress, L"203.0.113.7"},
        {param_kind::kHostName, L"home"},
        {param_kind::kPassword, L"s3cret"},
        {param_kind::kLogin, L"alice"},
    };
    struct Value {
        std::wstring text;
        bool secret;
    };
    // Looked up by exact name, case included; key is marked secret and user is not.
    std::map<std::wstring, Value> parameters = {
        {L"user", {L"alice", false}},
        {L"key", {L"k3y-v4lue", true}},
    };
    std::wstring password = L"s3cret";
    std::wstring challenge = L"1234567890";
    std::vector<std::wstring> debug;

    bool ResolveVariable(int kind, std::wstring& value) override
    {
        const auto found = variables.find(kind);
        if (found == variables.end())
            return false;
        value = found->second;
        return true;
    }
    bool FindParameterValue(std::wstring_view name, std::wstring& value, bool& secret) override
    {
        const auto found = parameters.find(std::wstring(name));
        if (found == parameters.end())
            return false;
        value = found->second.text;
        secret = found->second.secret;
        return true;
    }
    std::wstring GetPassword() override { return password; }
    std::wstring GetChallenge() override { return challenge; }
    // Replaces the challenge, so a test can read back what the script stored.
    void SetChallenge(const std::wstring& value) override { challenge = value; }
    std::string ToNarrow(std::wstring_view text) override { return utf::ToUtf8(text); }
    std::wstring FromNarrow(std::string_view bytes) override { return utf::FromUtf8(bytes); }
    void Debug(const std::wstring& line) override { debug.push_back(line); }
};
