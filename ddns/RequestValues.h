#pragma once
// What building a request needs of the host it is for: the values of
// plug-in variables and of the host's own user settings.

#include <string>
#include <string_view>

#include "ddns/Parameter.h"

class IRequestValues {
public:
    virtual ~IRequestValues() = default;
    // The value of a plug-in variable; false for a kind the host does not know.
    virtual bool ResolveVariable(int kind, PasswordTransform transform, std::wstring& value) = 0;
    // The host's value of a user setting; false when the host has none of that name.
    virtual bool GetSettingValue(std::wstring_view name, std::wstring& value) = 0;
};
