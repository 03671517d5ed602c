#pragma once
// A manager's session with one SNMP agent: open it for a host and a
// community, then GET or GET-NEXT one identifier at a time. Each request
// succeeds only when the agent answers with error status 0 and a value
// (not an exception) for at least one binding; the first binding is
// handed back.

#include <chrono>
#include <cstdint>
#include <string>

#include "detection/SnmpMessage.h"

class CSnmpSession {
public:
    struct Options {
        std::uint16_t port = 161;
        // Per try; a request is sent 1 + retries times before it fails.
        std::chrono::milliseconds timeout{5000};
        int retries = 3;
        snmp::Version version = snmp::Version::V1;
    };

    virtual ~CSnmpSession() = default;

    // An empty community opens the session with "public".
    virtual bool Open(const std::wstring& host, const std::wstring& community) = 0;
    virtual bool Get(const CSnmpOid& oid, snmp::VarBind& result) = 0;
    virtual bool GetNext(const CSnmpOid& oid, snmp::VarBind& result) = 0;
    virtual void Close() = 0;
};
