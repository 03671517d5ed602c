#pragma once
// A domain a dynamic DNS service offers. The entry with an empty name stands
// for a domain of the user's own.

#include <string>

struct CDomain {
    std::wstring name;
    bool dynamic = false;     // hosts here are dynamic (by default, when selectable)
    bool selectable = false;  // the user chooses dynamic or static per host
};
