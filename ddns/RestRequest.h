#pragma once
// A request of a REST service as its plug-in writes it: every text may
// hold placeholders ("{name}") that are filled for each update.

#include <string>
#include <vector>

struct CRestRequest {
    std::wstring method = L"GET";
    std::wstring url;
    std::vector<std::wstring> headers;  // "Name: value", in file order
    std::wstring body;                  // empty: the request has none
    bool formBody = false;              // values go into the body form-encoded, not JSON-escaped
};
