#pragma once
// The URL of an HTTP update: the "Script" URL of the host's mode followed
// by the parameters of that mode that apply to the host's state, laid out
// by the service's format:
//   0  "?name=value&value..."  (names only for named parameters)
//   1  "/value/value/"
//   2  "?value&value"
// Values computed for the host (variables, user settings) are
// percent-encoded; the plug-in's URL and constants stay as written.

#include <string>
#include <string_view>

class CParameter;
class CServiceDefinition;
class IRequestValues;

struct RequestUrl {
    std::wstring url;
    std::wstring display;  // the URL with the secret values masked, for debug lines
};

RequestUrl BuildRequestUrl(const CServiceDefinition& service, bool dynamic, bool online, IRequestValues& values);

// The value of one parameter for the host: a variable resolved with its
// transform, a user setting from the host, a constant as written. False
// when the host cannot give it (the parameter is then left out).
bool GetParameterValue(const CParameter& parameter, IRequestValues& values, std::wstring& value);

