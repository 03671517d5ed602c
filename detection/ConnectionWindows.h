#pragma once
// The property sheets of the watched connections. The user interface
// implements this interface and hands it to the connection list
// (CConnections::SetWindows); a connection's EditProperties and a
// gateway's RunWizard forward to it.
// Main thread only.

#include <windows.h>

class CConnectoid;
class CGateway;

class CConnectionWindows {
public:
    virtual ~CConnectionWindows() = default;

    // Opens the connection's own property sheet owned by parent; true when
    // the user pressed OK.
    virtual bool EditProperties(CConnectoid& connection, HWND parent) = 0;
    // Runs the gateway's own assistant owned by parent: 12325 finished,
    // 2 cancelled, -1 when the gateway has none.
    virtual int RunGatewayWizard(CGateway& /*gateway*/, HWND /*parent*/) { return -1; }
};
