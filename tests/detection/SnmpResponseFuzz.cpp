// Feeds outside bytes to the SNMP response decoder. What it accepts must
// hold together: addresses of four bytes, identifiers that encode back to
// the bytes they came from, exceptions without content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "detection/SnmpMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto response = snmp::DecodeResponse(std::span<const std::uint8_t>(data, size));
    if (!response)
        return 0;
    for (const snmp::VarBind& binding : response->bindings) {
        const auto again = CSnmpOid::Decode(binding.oid.Encode());
        if (!again || *again != binding.oid || binding.oid.Numbers().size() > CSnmpOid::kMaxLength)
            std::abort();
        const snmp::Value& value = binding.value;
        if (value.kind == snmp::ValueKind::IpAddress && snmp::AddressText(value).empty())
            std::abort();
        if (value.IsException() && !value.bytes.empty())
            std::abort();
        (void)snmp::OctetText(value);
    }
    return 0;
}
