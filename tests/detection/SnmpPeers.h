#pragma once
// The router of snmp-peers.sh as its peers.env in QX_SNMP_PEERS_DIR
// describes it (the CTest fixture snmp_peers writes it).

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "util/Utf.h"

struct SnmpPeer {
    std::wstring host;             // snmpd: the standard port and port
    std::uint16_t port = 0;
    std::wstring hostSide;         // our end of the veth: nothing listens on 161
    std::wstring routerInterface;  // the description of that veth at the router
};

struct SnmpPeerFile {
    bool found = false;  // the fixture ran
    bool skip = false;   // it found no network namespaces
    std::optional<SnmpPeer> peer;
};

inline SnmpPeerFile LoadSnmpPeer()
{
    SnmpPeerFile file;
    std::ifstream in(std::string(QX_SNMP_PEERS_DIR) + "/peers.env");
    file.found = static_cast<bool>(in);
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    file.skip = values["QX_SNMP_SKIP"] == "1";
    if (!values["QX_SNMP_HOST"].empty())
        file.peer = SnmpPeer{utf::FromUtf8(values["QX_SNMP_HOST"]),
                             static_cast<std::uint16_t>(std::stoi(values["QX_SNMP_PORT"])),
                             utf::FromUtf8(values["QX_SNMP_HOST_SIDE"]), utf::FromUtf8(values["QX_SNMP_ROUTER_IF"])};
    return file;
}
