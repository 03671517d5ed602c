#pragma once
// The HTTP request of one update mode of a service.

#include <string>
#include <vector>

#include "ddns/AnswerRule.h"
#include "ddns/Response.h"
#include "ddns/RestLookup.h"
#include "ddns/RestRequest.h"

struct CHttpServiceInformation {
    std::wstring url;      // before the parameters are added; empty: unusable
    std::wstring metaTag;  // the HTML meta tag that holds the answer, if any
    std::vector<CResponse> responses;  // in file order

    // A REST request ("Request" instead of "Script"): the request with its
    // placeholders, the lookups before it, and its answer rules (status,
    // JSON and text, in file order).
    bool rest = false;
    CRestRequest request;
    std::vector<CRestLookup> lookups;
    std::vector<CAnswerRule> rules;
};
