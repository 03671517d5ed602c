#pragma once
// One watched connection to the Internet: a network adapter address, a
// dial-up entry, a proprietary dialer or a demand-dial interface. The base
// owns the connection's current address (under a lock: gateway threads and
// update workers read it), decides when the connection counts as
// connected, disconnected or re-addressed, and keeps the bookkeeping of the
// data items bound to it, with its own retry timer.
//
// Check, which any thread may run, only reads flags, asks the kind for the
// address, stores it under the lock and posts WM_APP+5/+6/+7 to the
// window of the collection; the handlers change the state on the main
// thread.

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/QxTimerOwner.h"
#include "config/ItemConnection.h"

class CConnectionEngine;
class CConnections;
class CData;
class CIniFile;
class CQxTimer;

class CConnectoid : public CItemConnection, public CQxTimerOwner {
public:
    // Persisted type codes.
    enum Type : int { kDialup = 1, kAdapter = 2, kDemandDial = 3, kAol = 257, kMsn = 513 };

    CConnectoid(int type, std::wstring name);
    CConnectoid(const CConnectoid&) = delete;
    CConnectoid& operator=(const CConnectoid&) = delete;
    ~CConnectoid() override;

    // The collection the connection belongs to (its counters, its window,
    // the engine). Set before Create.
    void Attach(CConnections* set) { m_set = set; }
    CConnections* GetSet() const { return m_set; }

    // ---- What each kind answers ----
    // Image in the connection image list: 1 dial-up, 2 adapter, 3 demand-dial.
    virtual int GetImageIndex() const = 0;
    // Details for tool tips, several lines.
    virtual std::wstring GetDescription() const = 0;
    // The group title: 143 dial-up, 144 adapters, 152 demand-dial.
    virtual unsigned GetTypeNameId() const = 0;
    // The connection's own property sheet (the windows of the collection);
    // true when the user pressed OK.
    virtual bool EditProperties(HWND parent);
    // Asks the system for the current external address; true when there is one.
    virtual bool GetAddress(std::wstring& address) = 0;
    // The user name the connection logs on with.
    virtual bool GetUserName(std::wstring& userName) const = 0;
    // A device of that interface class arrived or went.
    virtual void OnDeviceArrival(const GUID& interfaceClass) = 0;
    virtual void OnDeviceRemoval(const GUID& interfaceClass) = 0;
    virtual bool HasProperties() const { return true; }
    virtual bool CanShowSystemProperties() const { return false; }
    virtual bool ShowSystemProperties() { return false; }
    virtual void OnStartup() {}
    virtual void Suspend(bool suspend) { m_suspended = suspend; }
    // Makes the retry timer and what the kind needs; false when that fails.
    virtual bool Create();
    virtual void Close();
    // Reads the system's state again after a load or an edit.
    virtual void ApplySettings() {}
    // Polls the address and posts what changed.
    virtual void Check();
    // A detection gateway has a new result (any thread).
    virtual void OnGatewayChanged() { Check(); }
    virtual bool OnConnected(int reason);
    virtual bool OnDisconnected(int reason);
    void OnTimer(CQxTimer* timer) override;
    // Handlers of WM_APP+5, +6 and +7.
    virtual void HandleConnected();
    virtual void HandleDisconnected();
    virtual void HandleAddressChanged();
    virtual void StopRetryTimer();
    // The current registry section or file section (CRegSection,
    // CFileSection scopes).
    virtual void LoadFromRegistry();
    virtual bool SaveToRegistry() const;
    virtual void LoadFromFile(const CIniFile& file);
    virtual void SaveToFile(CIniFile& file) const;
    // The other object stands for the same connection.
    virtual bool IsSame(const CConnectoid& other) const;
    // After a change of language.
    virtual void RefreshName() {}

    // ---- CItemConnection ----
    std::wstring GetName() const override { return m_name; }
    bool IsVpn() const override { return false; }
    bool IsOnline() const override { return m_online; }
    std::wstring GetAddressCopy() const override;
    int GetAttemptNumber() const override { return m_attempt; }
    void AddFailed(CData* item) override;
    void RemoveFailed(CData* item) override;
    void AddPending() override;
    void OnItemDone() override;

    // ---- Own operations ----
    // Stores the address; anything but a valid dotted address counts as none.
    void SetAddress(const std::wstring& address);
    bool MatchesName(std::wstring_view text) const;
    // Failed items that are not on hold.
    size_t CountFailed() const;
    bool IsFailed(const CData* item) const;
    // Online updates of the bound items; true when nothing was started.
    bool StartUpdates();
    // Offline updates; true when nothing was started.
    bool StartOfflineUpdates();
    // Cancels what has not started and waits for the rest, handling messages.
    void WaitForPendingUpdates();
    // The user (reason 0) or the program (1) disconnects it; false when the
    // disconnection waits for its offline updates or was under way.
    bool Disconnect(int reason);
    void Retry();
    // Forgets the failed items and stops the retry timer without the
    // end-of-pass steps (the engine stops).
    void ResetRetry();
    // After the last pending item: starts the retry timer when needed.
    bool ScheduleRetry();

    int GetType() const { return m_type; }
    int GetFamily() const { return m_type & 0xFF; }
    const std::wstring& GetDescriptionText() const { return m_description; }
    bool IsPresent() const { return m_present; }
    bool IsSuspended() const { return m_suspended; }
    bool IsConnected() const { return m_connected; }
    int GetLastReason() const { return m_lastReason; }
    bool IsDisconnecting() const { return m_disconnecting; }
    void SetDropped(bool dropped) { m_dropped = dropped; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsConfigured() const { return m_configured; }
    void SetConfigured(bool configured) { m_configured = configured; }
    int GetPendingCount() const { return m_pending; }
    bool IsRetryTimerRunning() const;
    CQxTimer* GetRetryTimer() const { return m_retryTimer; }
    const std::vector<CData*>& GetFailedItems() const { return m_failed; }
    void SetAttemptNumber(int attempt) { m_attempt = attempt; }

protected:
    CConnectionEngine* GetEngine() const;
    void SetName(std::wstring name) { m_name = std::move(name); }
    void SetDescription(std::wstring description) { m_description = std::move(description); }
    void SetPresent(bool present) { m_present = present; }
    // Kinds that dial set the flag while the dial runs.
    void SetConnected(bool connected) { m_connected = connected; }
    // Posts one of the connection messages to the collection's window.
    void Post(UINT message);
    bool StartPass(bool online);

private:
    CConnections* m_set = nullptr;
    mutable std::mutex m_lock;  // guards m_address
    std::wstring m_name;
    std::wstring m_description;
    std::wstring m_address;
    CQxTimer* m_retryTimer = nullptr;
    std::vector<CData*> m_failed;
    bool m_present = false;
    bool m_suspended = false;
    bool m_connected = false;
    int m_lastReason = 1;
    bool m_online = false;
    bool m_disconnecting = false;
    bool m_dropped = false;
    bool m_selected = false;
    bool m_configured = false;
    // A connected notification waits for a disconnection under way.
    bool m_waitingForDisconnect = false;
    int m_pending = 0;
    int m_attempt = 1;
    int m_type;
};
