#pragma once
// What the tests against the real DNS server share: the peers that
// dns-peers.sh started (it runs as the CTest fixture dns_peers and leaves
// peers.env in QX_DNS_PEERS_DIR), message exchanges over UDP and TCP, and
// dig to look at the records the server then holds. QX_DNS_PEERS_SCRIPT is
// dns-peers.sh.

#include "dnsupdate/ARecord.h"
#include "dnsupdate/DnsPacket.h"
#include "dnsupdate/DnsStream.h"
#include "dnsupdate/DnsTcpFraming.h"
#include "tests/dnsupdate/PeerSocket.h"
#include "util/Utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <map>
#include <optional>
#include <string>

struct Peers {
    uint16_t port = 0;
    std::wstring keyName;  // the HMAC-MD5 key example.test takes updates from
    std::wstring secret;
};

inline std::optional<Peers> LoadPeers()
{
    std::string dir = QX_DNS_PEERS_DIR;
#ifdef _WIN32
    dir = "Z:" + dir;
#endif
    std::ifstream in(dir + "/peers.env");
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (values["QX_DNS_PORT"].empty())
        return std::nullopt;
    return Peers{static_cast<uint16_t>(std::stoi(values["QX_DNS_PORT"])), utf::FromUtf8(values["QX_DNS_KEY_NAME"]),
                 utf::FromUtf8(values["QX_DNS_KEY_SECRET"])};
}

inline std::vector<uint8_t> Bytes(const CDnsPacket& packet)
{
    CDnsStream stream;
    packet.Write(stream);
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

inline std::optional<CDnsPacket> Parse(std::vector<uint8_t> bytes)
{
    CDnsStream stream(std::move(bytes));
    CDnsPacket packet;
    if (!packet.Read(stream))
        return std::nullopt;
    return packet;
}

inline std::optional<CDnsPacket> ExchangeUdp(const CDnsPacket& request, uint16_t port)
{
    CPeerSocket socket(SOCK_DGRAM);
    if (!socket.Connect(port) || !socket.SendAll(Bytes(request)))
        return std::nullopt;
    auto reply = socket.Receive();
    return reply ? Parse(std::move(*reply)) : std::nullopt;
}

// One request and its reply on a connected TCP socket.
inline std::optional<CDnsPacket> Exchange(CPeerSocket& socket, const CDnsPacket& request)
{
    if (!socket.SendAll(CDnsTcpFraming::Frame(Bytes(request))))
        return std::nullopt;
    CDnsTcpFraming framing;
    while (!framing.IsComplete()) {
        auto chunk = socket.Receive();
        if (!chunk)
            return std::nullopt;  // closed early or timed out
        framing.Feed(*chunk);
    }
    return Parse(framing.Message());
}

inline std::optional<CDnsPacket> ExchangeTcp(const CDnsPacket& request, uint16_t port)
{
    CPeerSocket socket(SOCK_STREAM);
    if (!socket.Connect(port))
        return std::nullopt;
    return Exchange(socket, request);
}

// An update of zone that sets name's address records to address.
inline CDnsPacket AddressUpdate(const std::wstring& zone, const std::wstring& name, uint32_t address)
{
    CDnsPacket update(dns::kOpcodeUpdate, zone, dns::kTypeSoa);
    update.m_authority.push_back(std::make_unique<CARecord>(name));
    auto add = std::make_unique<CARecord>(name);
    add->m_class = dns::kClassIn;
    add->m_ttl = 600;
    add->m_rdLength = 4;
    add->m_address = address;
    update.m_authority.push_back(std::move(add));
    return update;
}

// Runs "dns-peers.sh COMMAND DIR ARGS" and answers the file DIR/OUT it
// writes; a text in brackets when that failed.
inline std::string PeersCommand(const std::string& command, const std::string& args, const std::string& out)
{
#ifdef _WIN32
    // A Linux program started from Wine ("start /unix") runs on its own:
    // its output comes back through a file.
    const std::string file = "Z:" QX_DNS_PEERS_DIR "/" + out;
    std::remove(file.c_str());
    const std::string line = "start /unix " QX_DNS_PEERS_SCRIPT " " + command + " " QX_DNS_PEERS_DIR " " + args;
    if (std::system(line.c_str()) != 0)
        return "(cannot start " + command + ")";
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(file);
        if (in)
            return std::string(std::istreambuf_iterator<char>(in), {});
        Sleep(20);
    }
    return "(no answer from " + command + ")";
#else
    std::string output;
    FILE* pipe = popen((QX_DNS_PEERS_SCRIPT " " + command + " " QX_DNS_PEERS_DIR " " + args + " && cat " +
                        QX_DNS_PEERS_DIR "/" + out).c_str(), "r");
    if (!pipe)
        return "(cannot start " + command + ")";
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
#endif
}

// The addresses the server holds for name, as "dig +tcp +short" shows them.
inline std::string DigAddresses(const std::string& name)
{
    return PeersCommand("dig", name, name + ".dig");
}

class DnsPeerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto peers = LoadPeers();
        ASSERT_TRUE(peers) << "no test peers: run the test through CTest, whose fixture dns_peers starts them";
        m_peers = *peers;
    }

    Peers m_peers;
};
