#pragma once
// One answer pattern of an HTTP service: when the pattern occurs in the
// service's answer, `result` is the update status (negative: on hold).

#include <string>

struct CResponse {
    std::wstring pattern;
    int result = 0;
};
