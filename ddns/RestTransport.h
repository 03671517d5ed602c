#pragma once
// What a REST update needs of the HTTP transport: one request sent, its
// answer read.

#include "ddns/RestCall.h"

class IRestTransport {
public:
    virtual ~IRestTransport() = default;
    // `update` is set for the update request itself (its answer is the one
    // kept for the user), clear for the lookups before it.
    virtual CRestAnswer Send(const CRestCall& call, bool update) = 0;
};
