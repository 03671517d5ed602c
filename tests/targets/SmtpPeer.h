#pragma once
// The SMTP servers of smtp-peer.py as the tests under Wine reach them: their
// ports and what they received.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace smtp_peer {

inline const std::string kPeerDir = std::string("Z:") + QX_SMTP_PEER_DIR;
inline constexpr wchar_t kPassword[] = L"Secret-Pa55";

inline std::map<std::string, std::string> ReadKeys(const std::string& path)
{
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] += (keys.count(line.substr(0, equals)) ? "|" : "") + line.substr(equals + 1);
    }
    return keys;
}

inline unsigned long Port(const char* name)
{
    return (std::stoul(ReadKeys(kPeerDir + "/peer.env").at(name)));
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The summary of the newest message a server received, as the peer wrote it.
inline std::map<std::string, std::string> LastMail(const std::string& server)
{
    std::string newest;
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPeerDir + "/mail")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(server + "-", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".txt")
            continue;
        const int number = std::stoi(name.substr(server.size() + 1));
        if (number > highest) {
            highest = number;
            newest = entry.path().string();
        }
    }
    return newest.empty() ? std::map<std::string, std::string>{} : ReadKeys(newest);
}

}  // namespace smtp_peer
