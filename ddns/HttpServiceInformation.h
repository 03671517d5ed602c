#pragma once
// The HTTP request of one update mode of a service.

#include <string>
#include <vector>

#include "ddns/Response.h"

struct CHttpServiceInformation {
    std::wstring url;      // before the parameters are added; empty: unusable
    std::wstring metaTag;  // the HTML meta tag that holds the answer, if any
    std::vector<CResponse> responses;  // in file order
};
