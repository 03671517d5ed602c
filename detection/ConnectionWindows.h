#pragma once
// The property sheets of the watched connections. The user interface
// implements this interface and hands it to the connection list
// (CConnections::SetWindows); a connection's EditProperties and a
// gateway's RunWizard forward to it.
// Main thread only.

#include <windows.h>

#include <functional>
#include <string>

#include "util/MessageBoxes.h"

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

    // The dial-up countdowns: "Hanging-up '%s'..." and "Redialing '%s'...",
    // counting seconds down to 0. True when they end with OK (at 0 or by
    // the button); false when cancelled, by the user or because stop
    // answered true meanwhile. Without a window the action goes ahead
    // unless stop already holds.
    enum class Countdown { HangUp, Redial };
    virtual bool RunCountdown(Countdown /*kind*/, const std::wstring& /*name*/, int /*seconds*/,
                              const std::function<bool()>& stop)
    {
        return !stop();
    }
    // A warning of the connections (a string id).
    virtual void ShowWarning(unsigned textId) { MessageBoxFmt(nullptr, MB_OK | MB_ICONWARNING, textId); }
};
