#pragma once
// The program's own SNMP client over UDP (Windows sockets): each request
// is sent up to 1 + retries times and waits up to the time-out for the
// answer with its request id; datagrams of other requests are ignored.
// Used where the system's SNMP manager is missing or unusable.

#include "detection/SnmpSession.h"
#include "util/UniqueHandle.h"

#include <string>

class CSnmpUdpSession : public CSnmpSession {
public:
    explicit CSnmpUdpSession(const Options& options);

    bool Open(const std::wstring& host, const std::wstring& community) override;
    bool Get(const CSnmpOid& oid, snmp::VarBind& result) override;
    bool GetNext(const CSnmpOid& oid, snmp::VarBind& result) override;
    void Close() override;

private:
    bool Request(snmp::PduType type, const CSnmpOid& oid, snmp::VarBind& result);
    // One try: waits for the answer until the deadline. Returns the
    // outcome, or nothing when no answer came.
    std::optional<snmp::Answer> AwaitAnswer(std::int32_t requestId, std::chrono::steady_clock::time_point deadline,
                                            snmp::VarBind& result);
    std::int32_t NextRequestId();

    Options m_options;
    UniqueHandle<handle_traits::Socket> m_socket;
    std::string m_community;
    std::int32_t m_requestId;
};
