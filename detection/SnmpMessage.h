#pragma once
// SNMP version 1 and 2c messages as a manager sends and receives them:
// GET and GET-NEXT requests of one identifier, and the agent's response
// with its variable bindings. Decoding takes any bytes and gives nothing
// for a message it cannot read completely.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detection/SnmpOid.h"

namespace snmp {

enum class Version : std::int32_t { V1 = 0, V2c = 1 };

enum class PduType : std::uint8_t { Get = 0xA0, GetNext = 0xA1, Response = 0xA2 };

// The tag of a bound value.
enum class ValueKind : std::uint8_t {
    Integer = 0x02,
    OctetString = 0x04,
    Null = 0x05,
    ObjectId = 0x06,
    IpAddress = 0x40,
    Counter32 = 0x41,
    Gauge32 = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
    Counter64 = 0x46,
    // Version 2c exceptions in place of a value.
    NoSuchObject = 0x80,
    NoSuchInstance = 0x81,
    EndOfMibView = 0x82,
};

struct Value {
    ValueKind kind = ValueKind::Null;
    std::int64_t integer = 0;         // Integer
    std::uint64_t number = 0;         // Counter32, Gauge32, TimeTicks, Counter64
    std::vector<std::uint8_t> bytes;  // OctetString, IpAddress (4 bytes), Opaque
    CSnmpOid oid;                     // ObjectId

    bool IsException() const;
};

struct VarBind {
    CSnmpOid oid;
    Value value;
};

struct Response {
    Version version = Version::V1;
    std::string community;
    std::int32_t requestId = 0;
    std::int32_t errorStatus = 0;
    std::int32_t errorIndex = 0;
    std::vector<VarBind> bindings;
};

// A GET or GET-NEXT of one identifier with a NULL value.
std::vector<std::uint8_t> EncodeRequest(Version version, std::string_view community, PduType type,
                                        std::int32_t requestId, const CSnmpOid& oid);

// A response PDU of version 1 or 2c. Lengths must match exactly, values of
// unknown kinds are refused, an IpAddress has exactly four bytes.
std::optional<Response> DecodeResponse(std::span<const std::uint8_t> message);

// What a decoded datagram means to the request waiting for it: another
// request's (or another version's) answer, to be ignored; a refusal (an
// error status, no binding, or an exception in place of the value); or the
// value asked for in the first binding.
enum class Answer { Unrelated, Refused, Value };
Answer ClassifyAnswer(const Response& response, Version version, std::int32_t requestId);

// A four-byte IpAddress value as dotted text; empty for any other value.
std::wstring AddressText(const Value& value);
// An octet string as text: UTF-8 when it is valid UTF-8, else one
// character per byte; stops at a NUL some agents append.
std::wstring OctetText(const Value& value);

}  // namespace snmp
