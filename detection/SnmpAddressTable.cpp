/*
 * Reads a router's IPv4 address table over an already open session, one GetNext at a time. Walk
 * follows the address column and passes each row's address and index to a visitor. WalkAddresses
 * and ListInterfaces build their visitors on top of it and use ReadDescription for each row, which
 * needs two more Gets: the row's interface index, then that interface's description. The
 * identifiers are function-local statics, built once on first use and shared by every caller.
 */
#include "detection/SnmpAddressTable.h"

#include "detection/DetectionRules.h"
#include "detection/SnmpSession.h"
#include "util/NoCase.h"

#include <limits>

const CSnmpOid& CSnmpAddressTable::SysName()
{
    static const CSnmpOid oid({1, 3, 6, 1, 2, 1, 1, 5, 0});
    return oid;
}

const CSnmpOid& CSnmpAddressTable::AddressEntry()
{
    static const CSnmpOid oid({1, 3, 6, 1, 2, 1, 4, 20, 1});
    return oid;
}

const CSnmpOid& CSnmpAddressTable::AddressColumn()
{
    // Derived from AddressEntry, so the column and the entry prefix that Walk starts from always
    // agree.
    static const CSnmpOid oid = AddressEntry().Append({1});
    return oid;
}

const CSnmpOid& CSnmpAddressTable::IfIndexColumn()
{
    static const CSnmpOid oid = AddressEntry().Append({2});
    return oid;
}

const CSnmpOid& CSnmpAddressTable::IfDescrColumn()
{
    static const CSnmpOid oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 2});
    return oid;
}

template <typename Visit>
void CSnmpAddressTable::Walk(CSnmpSession& session, Visit visit)
{
    const CSnmpOid& column = AddressColumn();
    CSnmpOid last = AddressEntry();
    // The count caps the walk at kMaxAddresses rows, even against an agent whose identifiers keep
    // growing inside the column.
    for (std::size_t count = 0; count < kMaxAddresses; ++count) {
        snmp::VarBind binding;
        // GetNext from the entry prefix returns the first row of the address column, because
        // column .1 is the first thing after the bare prefix.
        if (!session.GetNext(last, binding))
            return;
        // Past the column, or an agent that does not move forward: the end.
        if (!binding.oid.StartsWith(column) || binding.oid.Numbers().size() == column.Numbers().size() ||
            !(last < binding.oid))
            return;
        // A value that is not a four-byte IpAddress gives an empty text, and that also ends the
        // walk.
        const std::wstring address = snmp::AddressText(binding.value);
        if (address.empty())
            return;
        const auto& numbers = binding.oid.Numbers();
        const std::size_t skip = column.Numbers().size();
        Entry entry{address, CSnmpOid(std::vector<std::uint32_t>(numbers.begin() + static_cast<std::ptrdiff_t>(skip),
                                                                 numbers.end()))};
        if (!visit(entry))
            return;
        // The next GetNext continues from this row. The check above then requires each step to
        // move strictly forward.
        last = std::move(binding.oid);
    }
}

bool CSnmpAddressTable::ReadDescription(CSnmpSession& session, const CSnmpOid& index, std::wstring& description)
{
    snmp::VarBind binding;
    // The interface index sits in the second column at the same row index. It must be an Integer
    // that fits 0 to 4294967295 before it is used as an identifier number.
    if (!session.Get(IfIndexColumn().Append(index.Numbers()), binding) ||
        binding.value.kind != snmp::ValueKind::Integer || binding.value.integer < 0 ||
        binding.value.integer > std::numeric_limits<std::uint32_t>::max())
        return false;
    const auto ifIndex = static_cast<std::uint32_t>(binding.value.integer);
    // With an ifIndex of 3, this reads the ifDescr column followed by 3.
    if (!session.Get(IfDescrColumn().Append({ifIndex}), binding) ||
        binding.value.kind != snmp::ValueKind::OctetString)
        return false;
    description = snmp::OctetText(binding.value);
    return true;
}

std::vector<std::wstring> CSnmpAddressTable::WalkAddresses(CSnmpSession& session,
                                                           std::wstring_view interfaceDescription)
{
    std::vector<std::wstring> addresses;
    Walk(session, [&](const Entry& entry) {
        if (!interfaceDescription.empty()) {
            std::wstring description;
            // A failed look-up stops the whole walk and keeps the addresses found so far. A
            // description that does not match only skips this row.
            if (!ReadDescription(session, entry.index, description))
                return false;
            if (!EqualsNoCase(description, interfaceDescription))
                return true;
        }
        addresses.push_back(entry.address);
        return true;
    });
    return addresses;
}

std::vector<std::wstring> CSnmpAddressTable::ListInterfaces(CSnmpSession& session)
{
    std::vector<std::wstring> descriptions;
    // Each address gives one entry, so an interface with two addresses appears twice.
    Walk(session, [&](const Entry& entry) {
        std::wstring description;
        if (!ReadDescription(session, entry.index, description))
            return false;
        descriptions.push_back(std::move(description));
        return true;
    });
    return descriptions;
}

bool CSnmpAddressTable::ReadSysName(CSnmpSession& session, std::wstring& name)
{
    snmp::VarBind binding;
    if (!session.Get(SysName(), binding) || binding.value.kind != snmp::ValueKind::OctetString)
        return false;
    name = snmp::OctetText(binding.value);
    return true;
}

std::wstring CSnmpAddressTable::FirstAcceptable(const std::vector<std::wstring>& addresses, bool acceptPrivate,
                                                std::wstring_view exclusions)
{
    for (const std::wstring& address : addresses) {
        // Addresses are tested in the order given, and the first one detection_rules accepts wins.
        if (detection_rules::IsAcceptable(address, acceptPrivate, exclusions))
            return address;
    }
    return {};
}
