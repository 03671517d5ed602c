#pragma once
// The shell's Network Connections folder: opens the system's properties of
// one of its connections.

#include <string_view>

class CNetworkConnectionsFolder {
public:
    // Opens the properties of the connection whose display name is the name
    // (letter case ignored). True when the folder could be listed, whether
    // or not the connection was in it.
    static bool ShowProperties(std::wstring_view connectionName);
};
