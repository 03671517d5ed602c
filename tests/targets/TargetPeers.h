#pragma once
// What the tests against the real LDAP and FTP servers share: the values a
// peers script wrote to DIR/peers.env, and its commands run from the test.
// Under Wine a Linux program started with "start /unix" runs on its own:
// its output comes back through a file in DIR.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

inline std::string PeersPath(const std::string& dir)
{
    return "Z:" + dir;
}

inline std::map<std::string, std::string> LoadPeersEnv(const std::string& dir)
{
    std::ifstream in(PeersPath(dir) + "/peers.env");
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Runs "SCRIPT COMMAND DIR ARGS" and answers the file DIR/OUT it writes (or
// waits for the command to end when out is empty); a text in brackets when
// that failed.
inline std::string RunPeersCommand(const std::string& script, const std::string& dir, const std::string& command,
                                   const std::string& args, const std::string& out)
{
    const std::string file = PeersPath(dir) + "/" + out;
    std::remove(file.c_str());
    const std::string line = "start /unix " + script + " " + command + " " + dir + " " + args;
    if (std::system(line.c_str()) != 0)
        return "(cannot start " + command + ")";
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(file);
        if (in)
            return std::string(std::istreambuf_iterator<char>(in), {});
        Sleep(20);
    }
    return "(no answer from " + command + ")";
}
