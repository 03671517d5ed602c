#pragma once
// The property sheets of the watched connections. The user interface
// implements this interface and hands it to the connection list
// (CConnections::SetWindows); a connection's EditProperties forwards to it.
// Main thread only.

#include <windows.h>

class CConnectoid;

class CConnectionWindows {
public:
    virtual ~CConnectionWindows() = default;

    // Opens the connection's own property sheet owned by parent; true when
    // the user pressed OK.
    virtual bool EditProperties(CConnectoid& connection, HWND parent) = 0;
};
