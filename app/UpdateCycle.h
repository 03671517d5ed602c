#pragma once
// The engine's side of connection events: how a connection coming up, going
// down or changing its address turns into update passes over the items of
// the current identity, what happens when a pass ends (balloons, sounds,
// retries, holds, the close-after-update option), the actions bound to
// connections (pages, commands, the address file), cancelling, hanging up,
// and the keyboard light that blinks while updates fail. Main thread only.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLauncher.h"
#include "detection/ConnectionEngine.h"

class CConnections;
class CData;
class CQuorvex;
class CQxTimer;

class CUpdateCycle : public CConnectionEngine {
public:
    explicit CUpdateCycle(CQuorvex& engine);
    CUpdateCycle(const CUpdateCycle&) = delete;
    CUpdateCycle& operator=(const CUpdateCycle&) = delete;
    ~CUpdateCycle() override;

    // The watched connections (null: none).
    void SetConnections(CConnections* connections) { m_connections = connections; }
    CConnections* GetConnections() const { return m_connections; }
    // The items a pass runs over; by default the rows of the status list
    // in list order.
    void SetItemSource(std::function<std::vector<CData*>()> source) { m_itemSource = std::move(source); }

    // ---- CConnectionEngine ----
    const CQxOptions& GetOptions() const override;
    bool IsRecover() const override;
    CQxTimerList& GetTimers() override;
    void WriteLog(LogLevel level, const std::wstring& text) override;
    int StartItemUpdates(CConnectoid& connection, bool force) override;
    void CancelItems(CConnectoid& connection) override;
    void ReleaseItems(CConnectoid& connection) override;
    bool IsCancelled() const override { return m_cancelled; }
    void ClearCancelled() override { m_cancelled = false; }
    void OnFirstConnection(CConnectoid& connection) override;
    void OnConnectionAdded(CConnectoid& connection) override;
    void OnAddressChanged(CConnectoid& connection) override;
    void OnConnectionRemoved(CConnectoid& connection) override;
    void ShowConnectionBalloon(CConnectoid& connection) override;
    void OnLastDisconnection() override;
    void OnUpdatesStarted() override;
    void ShowPending() override;
    void SetStatusText(unsigned textId) override;
    void SetFailureIndication(bool failing) override;
    void OnPassComplete() override;
    void AfterPass() override;
    void ProcessMessages() override;
    bool WaitUntil(unsigned textId, const std::wstring& what, const std::function<bool()>& done) override;

    // ---- Commands and messages ----
    // A pass on every connected connection (0x800A, the hold timer).
    void UpdateAllOnline();
    // 0x800A: the configuration changed.
    void OnConfigurationChanged();
    // The engine runs again: a pass that could not start while it was
    // stopped (an address change came in) runs now.
    void OnResumed();
    // The Force Update command of the status list: a forced update of the
    // items on every connected connection.
    void ForceUpdate(const std::vector<CData*>& items);
    // The Cancel command: every update stops, no retry, no sound.
    void CancelAll();
    // 0x8009 and command 33101: cancel, hang up, wait, exit.
    void HangUpAndExit();
    // Command 33100: hang up every connection.
    void HangUp();
    // The engine's timers that belong to the cycle; false for others.
    bool OnEngineTimer(CQxTimer* timer);
    // Window timer 2 of the main window.
    void OnBlinkTick();
    // Stops blinking and puts the light back (engine stop).
    void StopBlinking();
    bool IsBlinking() const { return m_blinking; }

    // Starts the programs of "ConnectionCmd" or "DisconnectionCmd".
    void RunCommands(const std::wstring& list, const std::wstring& address);
    // The addresses of the connected connections, shown and written to the
    // address file.
    void CollectAddresses();
    // The current addresses: of the connected connections, or the single
    // text "(unavailable)".
    const std::vector<std::wstring>& GetCurrentAddresses() const { return m_addresses; }
    // The first current address ("%ipaddr").
    std::wstring GetFirstAddress() const;
    bool IsExitAfterDisconnection() const { return m_exitAfterDisconnection; }

private:
    std::vector<CData*> Items() const;
    bool ShowsBalloons() const;
    void Balloon(const std::wstring& title, unsigned textId);
    void PlaySoundEvent(const wchar_t* name, bool repeat);
    void StartBlinking();
    void OpenConnectionPages(const std::wstring& address);
    void WriteAddressFile(const std::wstring& text);
    void ForceOldUpdates();
    void SetBusy(bool busy);

    CQuorvex& m_engine;
    CConnections* m_connections = nullptr;
    std::function<std::vector<CData*>()> m_itemSource;
    // Set while ForceUpdate runs: the items its passes start.
    const std::vector<CData*>* m_forcedItems = nullptr;
    std::vector<std::wstring> m_addresses;
    bool m_cancelled = false;
    // A pass found the engine stopped.
    bool m_passRefused = false;
    bool m_exitAfterDisconnection = false;
    bool m_blinking = false;
    bool m_blinkPhase = false;
    bool m_lightAtStart = false;
    // Starts the connection commands without holding up the pass that
    // follows them.
    CCommandLauncher m_commands;
};
