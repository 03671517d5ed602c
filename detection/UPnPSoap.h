#pragma once
// SOAP control of a UPnP service: the request for an action without input
// arguments and the reading of its answer or fault. OS-free.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace upnp {

// The whole HTTP request (POST to the control URL with SOAPACTION); empty
// when the URL is not a usable http:// URL or the service type or action
// name holds characters that would change the request.
std::string BuildActionRequest(std::string_view controlUrl, std::string_view serviceType, std::string_view action);

struct SoapAnswer {
    bool ok = false;
    std::vector<std::string> outArguments;  // in the order of the answer
    int errorCode = 0;      // UPnPError errorCode of a fault; 0 when none was given
    std::string errorText;  // errorDescription or faultstring
};

// Reads the answer of an action: with status 200 the output arguments
// inside "<action>Response"; otherwise the SOAP fault. Nothing when the
// body is not a SOAP envelope of either kind.
std::optional<SoapAnswer> ParseActionAnswer(int status, std::string_view body, std::string_view action);

}  // namespace upnp
