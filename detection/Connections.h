#pragma once
// The watched connections: loads and saves them under "Connections",
// finds candidates for the Connections page, runs the detection thread
// that learns of changes from the system, handles the connection messages
// of the main window and keeps the counters of connected connections,
// pending updates, running retry timers and failed items.
//
// Everything but the detection thread runs on the main thread.

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/KeptEntry.h"
#include "core/ConnectionSet.h"
#include "util/UniqueHandle.h"

class CConnectionEngine;
class CConnectionWindows;
class CConnectoid;

class CConnections : public CConnectionSet {
public:
    // How long a source that cannot notify is polled, in ms.
    static constexpr DWORD kPollInterval = 5000;

    explicit CConnections(CConnectionEngine& engine);
    ~CConnections() override;

    CConnectionEngine& GetEngine() const { return m_engine; }
    // The window the connection messages go to.
    void SetWindow(HWND window) override { m_window = window; }
    HWND GetWindow() const { return m_window; }
    // The connections' property sheets; null without a user interface.
    void SetWindows(CConnectionWindows* windows) { m_windows = windows; }
    CConnectionWindows* GetWindows() const { return m_windows; }

    // ---- Persistence ----
    // Connections of a kind this build cannot handle (or cannot create
    // here) are kept as they were stored and saved back in their places.
    bool Load() override;
    void LoadFromRegistry();
    // Replaces the whole "Connections" key so that an interruption leaves
    // either the old or the new list readable.
    bool SaveToRegistry() const;
    void SaveToFile(CIniFile& file) const override;
    void LoadFromFile(const CIniFile& file) override;
    void Destroy() override;

    // ---- The list ----
    std::size_t GetCount() const override { return m_connections.size(); }
    CConnectoid* GetAt(std::size_t index) const { return m_connections[index].get(); }
    // Appends a created connection (the list owns it).
    void Add(std::unique_ptr<CConnectoid> connection);
    CItemConnection* Find(std::wstring_view name) override;
    CConnectoid* FindByName(std::wstring_view name) const;
    // The n-th present connection, or null.
    CConnectoid* GetPresent(std::size_t n) const;
    bool HasFamily(int family) const;
    // The pointer is one of the watched connections (messages carry them).
    bool Contains(const CConnectoid* connection) const;

    // ---- Candidates for the Connections page ----
    void Enumerate();
    const std::vector<CConnectoid*>& GetCandidates() const { return m_candidates; }
    void CommitSelection();
    void DiscardCandidates();

    // ---- Detection ----
    void StartWatching() override;
    void StopWatching() override;
    bool IsWatching() const { return m_thread.joinable(); }
    void DetectAll() override { CheckAll(); }
    void CheckAll() override;
    void OnDeviceArrival(const GUID& interfaceClass) override;
    void OnDeviceRemoval(const GUID& interfaceClass) override;
    void CheckFamily(int family);
    void StartupAll() override;
    void SuspendAll(bool suspend);
    void RefreshNames();

    // Handles WM_APP+4..+7; false for other messages. Events are handled
    // one at a time in the order they came: one that arrives while another
    // is being handled (a handler waits and handles messages meanwhile)
    // waits for its turn.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Connected connections ----
    std::vector<std::wstring> GetOnlineAddresses() const override;
    bool IsAnyOnline() const override { return !m_connected.empty(); }
    const std::vector<CConnectoid*>& GetConnected() const { return m_connected; }
    bool AddConnected(CConnectoid* connection);
    bool RemoveConnected(CConnectoid* connection);
    // "name: address" and CR LF per connected connection.
    std::wstring GetSummary() const;
    int ConnectAll();
    int DisconnectAll() override;
    int StartOfflineAll();
    // Online updates on every connected connection; the number started.
    int UpdateAll(bool force);
    // The batch-finished step: connections waiting to be disconnected whose
    // retry timer does not run are disconnected now.
    void FinishDisconnections();
    // Waits, handling messages, until nothing is pending / nothing is connected.
    void WaitForUpdates();
    void WaitForDisconnections();

    // ---- Counters ----
    void SetRetryOptions(bool limited, std::uint32_t attempts, std::uint32_t delaySeconds) override;
    int GetRetryDelay() const { return m_retryDelay; }
    void ResetRetries() override;
    int GetPendingCount() const override { return m_pending; }
    int GetRetryTimerCount() const { return m_retryTimers; }
    int GetFailureCount() const { return m_failures; }
    void AddPending() { ++m_pending; }
    // One pending update less; true when none is left.
    bool RemovePending();
    void AddRetryTimer() { ++m_retryTimers; }
    // One running retry timer less; true when none is left.
    bool RemoveRetryTimer();
    // One failure more or less; true when the count left or reached 0.
    bool AddFailure() { return m_failures++ == 0; }
    bool RemoveFailure();

    // The family's kind lists its connections on the system (candidates).
    using Enumerator = std::function<void(std::vector<std::unique_ptr<CConnectoid>>&)>;
    void SetEnumerator(int family, Enumerator enumerator);

    // A system notification of changes of one family (Connections.cpp).
    struct Source;

private:
    void MergeFamily(int family, std::vector<std::unique_ptr<CConnectoid>>& found);
    bool AddCandidate(std::unique_ptr<CConnectoid> fresh);
    void AddExistingCandidate(CConnectoid* connection);
    struct Event {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    void HandleEvent(const Event& event);
    void ThreadLoop();
    void Unregister();
    void ClearList();
    // A connection of that type and name is kept already.
    bool IsKept(int type, std::wstring_view name) const;

    CConnectionEngine& m_engine;
    HWND m_window = nullptr;
    CConnectionWindows* m_windows = nullptr;
    std::vector<std::unique_ptr<CConnectoid>> m_connections;
    std::vector<CConnectoid*> m_candidates;
    std::vector<std::unique_ptr<CConnectoid>> m_ownedCandidates;
    std::vector<CConnectoid*> m_connected;
    CKeptList m_kept;
    bool m_candidatesBuilt = false;
    int m_retryTimers = 0;
    int m_pending = 0;
    int m_failures = 0;
    int m_retryDelay = 60;
    Enumerator m_enumerators[4];
    // Connection events waiting for the one being handled.
    std::deque<Event> m_waitingEvents;
    bool m_handlingEvent = false;

    // Detection thread: handle 0 stops it; the others are the sources'.
    UniqueKernelHandle m_stopEvent;
    std::vector<HANDLE> m_handles;
    std::vector<const Source*> m_registered;
    std::vector<UniqueKernelHandle> m_events;
    std::vector<int> m_polledFamilies;
    std::thread m_thread;
};
