#pragma once
// A request sent before a REST update to learn identifiers the update
// needs (a zone's, a record's): named values are taken from its JSON
// answer and fill the placeholders of the requests after it.

#include <string>
#include <vector>

#include "ddns/AnswerRule.h"
#include "ddns/RestRequest.h"

struct CRestValue {
    std::wstring name;    // the placeholder it fills
    std::wstring path;    // where it is in the answer (CJsonValue::Find)
    int missingResult = -14;  // the update status when the answer lacks it
};

struct CRestLookup {
    std::wstring section;  // the plug-in section that describes it
    CRestRequest request;
    std::vector<CAnswerRule> rules;
    std::vector<CRestValue> values;
};
