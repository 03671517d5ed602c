#pragma once
// Reads a router's IPv4 address table (ipAddrTable) through a session: the
// addresses in the agent's order, optionally only those of the interface
// with a given description (ifDescr), and the descriptions themselves.
//
// The walk only follows the address column while each identifier the agent
// returns lies in that column and comes after the previous one, and stops
// after kMaxAddresses entries, so that a faulty agent cannot keep it going.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "detection/SnmpOid.h"

class CSnmpSession;

class CSnmpAddressTable {
public:
    static constexpr std::size_t kMaxAddresses = 1024;

    static const CSnmpOid& SysName();        // .1.3.6.1.2.1.1.5.0
    static const CSnmpOid& AddressEntry();   // .1.3.6.1.2.1.4.20.1
    static const CSnmpOid& AddressColumn();  // .1.3.6.1.2.1.4.20.1.1
    static const CSnmpOid& IfIndexColumn();  // .1.3.6.1.2.1.4.20.1.2
    static const CSnmpOid& IfDescrColumn();  // .1.3.6.1.2.1.2.2.1.2

    // The addresses in walk order; with a description, only those whose
    // interface has it (ignoring case). A failing look-up of an
    // interface ends the walk with what was found so far.
    static std::vector<std::wstring> WalkAddresses(CSnmpSession& session, std::wstring_view interfaceDescription);
    // The description of each address's interface, in walk order (one entry
    // per address).
    static std::vector<std::wstring> ListInterfaces(CSnmpSession& session);
    // The first address, in walk order, that a detection may report: a
    // valid unicast address (never 0.0.0.0), not private unless private
    // addresses are accepted, not excluded. Empty when none is.
    static std::wstring FirstAcceptable(const std::vector<std::wstring>& addresses, bool acceptPrivate,
                                        std::wstring_view exclusions);
    // The agent's system name; false when it cannot be read.
    static bool ReadSysName(CSnmpSession& session, std::wstring& name);

private:
    struct Entry {
        std::wstring address;
        CSnmpOid index;  // the numbers after the column
    };
    template <typename Visit>
    static void Walk(CSnmpSession& session, Visit visit);
    static bool ReadDescription(CSnmpSession& session, const CSnmpOid& index, std::wstring& description);
};
