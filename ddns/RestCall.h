#pragma once
// One request of a REST update as it is sent, and the answer it got.

#include <cstdint>
#include <string>

struct CRestCall {
    std::wstring method;
    std::wstring url;
    std::wstring urlDisplay;      // secrets masked, for debug lines
    std::wstring headers;         // "Name: value\r\n" each
    std::wstring headersDisplay;
    std::string body;             // UTF-8; empty: none
    std::wstring bodyDisplay;
    // Its headers and body may carry secrets in any form: it follows no
    // redirect to another server.
    bool keepToOrigin = false;
};

struct CRestAnswer {
    uint32_t error = 0;  // of the transfer; 0 when an answer arrived
    int status = 0;      // HTTP status
    std::string body;
};
