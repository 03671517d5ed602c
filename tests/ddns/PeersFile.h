#pragma once
// The "name=value" lines a peers script writes for the tests it serves.

#include <fstream>
#include <map>
#include <string>

inline std::map<std::string, std::string> ReadPeersFile(const char* path)
{
    std::map<std::string, std::string> peers;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (const size_t eq = line.find('='); eq != std::string::npos)
            peers[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return peers;
}
