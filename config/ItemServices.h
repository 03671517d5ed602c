#pragma once
// The engine's services that the item tree uses. The engine implements this
// interface and hands it to the profile it owns (CProfile's constructor);
// every item reaches it through its parents. Tests plug in a fake.
//
// All of it is called on the main thread, except PostResult, which the
// update workers call.

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/ProxySettings.h"

class CData;
class CItem;
class CItemConnection;
class CItemWindows;
class CServers;
class CUpdateQueue;

class CItemServices {
public:
    enum class LogLevel { Information, Error, Debug };

    virtual ~CItemServices() = default;

    // Posts the completion message (0x8001: wParam the result, lParam the
    // item) to the main window. Any thread. False, with the thread's last
    // error set, when it could not be posted; the main thread then finishes
    // the update on its tick (CData::FinishLostResults).
    virtual bool PostResult(int result, CData* item) = 0;

    // Writes one log line when logging is on (debug lines only with the
    // debug switch).
    virtual void WriteLog(LogLevel level, const std::wstring& text) = 0;
    // The program runs with the "debug" or the "recover" switch.
    virtual bool IsDebug() const = 0;
    virtual bool IsRecover() const = 0;

    // The watched connection of that name (letter case ignored), or null.
    virtual CItemConnection* FindConnection(std::wstring_view name) = 0;
    // The engine's running and queued updates.
    virtual CUpdateQueue& GetUpdateQueue() = 0;
    // Rewrites the item's row in the status list (nothing when not shown).
    virtual void RefreshStatusRow(CData* item) = 0;
    // The current local time (a clock the tests can set).
    virtual SYSTEMTIME Now() const = 0;
    // The SOCKS proxy of the TCP transports, as the options set it.
    virtual ProxySettings GetProxySettings() const = 0;

    // Creates the empty server list of the type (1 DNS servers, 2 dynamic
    // DNS services, 3 FTP, 4 LDAP, 5 SMTP servers) for an identity. The
    // program answers with the list classes of its subsystems (see
    // app/ServerListFactory.h); null when the type is unknown.
    virtual std::unique_ptr<CServers> CreateServers(int type, CItem* parent) = 0;

    // The windows that show and edit items; null without a user interface.
    virtual CItemWindows* GetItemWindows() { return nullptr; }
};
