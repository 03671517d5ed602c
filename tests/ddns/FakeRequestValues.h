#pragma once
// The values of a host for building its requests, as a test sets them:
// variables by kind (a transformed password reads "hashed(...)") and user
// settings by name.

#include <map>
#include <string>

#include "ddns/RequestValues.h"

class FakeRequestValues : public IRequestValues {
public:
    std::map<int, std::wstring> variables;
    std::map<std::wstring, std::wstring> settings;
    bool ResolveVariable(int kind, PasswordTransform transform, std::wstring& value) override
    {
        const auto found = variables.find(kind);
        if (found == variables.end())
            return false;
        value = found->second;
        if (transform != PasswordTransform::Plain)
            value = L"hashed(" + value + L")";
        return true;
    }
    bool GetSettingValue(std::wstring_view name, std::wstring& value) override
    {
        const auto found = settings.find(std::wstring(name));
        if (found == settings.end())
            return false;
        value = found->second;
        return true;
    }
};

