#pragma once
// An updatable target (host, zone, LDAP entry, FTP file, e-mail): its
// binding to connections, the address it publishes, its update state and
// statistics, and the item side of an update.
//
// An update, on the main thread unless noted:
//   BeginUpdate (connection, force)   a connection's pass reaches the item:
//     binding, ignore and hold tests, PrepareUpdate, then StartUpdate.
//   StartUpdate   runs DoUpdate on a worker (a kept thread of the system's
//     pool), or queues the item when five workers run already (CUpdateQueue).
//   DoUpdate      (worker thread, each kind of item) sends the update and
//     ends with PostResult (status 1..26, negated to put the item on hold).
//   OnResult      (on the completion message) starts the next queued item,
//     records status, hold and the published address, then Finish:
//     "LastError", the log line, statistics, the connection's bookkeeping,
//     the status row (and the next queued item, when one may still start).
//
// A worker touches only its own item; the fields it shares with the main
// thread (status, last error, cancel flag) are atomic. An exception that
// leaves DoUpdate is caught at the worker's top and reported as status 22.
// A result the worker cannot post is kept on the item: only the main thread
// may finish an update, and FinishLostResults, called on its one-second
// tick, does so (status 22), which frees the worker's place. Deleting an item
// with a running worker cancels the update and waits for the worker, and
// takes the item out of the engine's queue; the engine's handler of the
// completion message checks CUpdateQueue::IsRunning before OnResult, so a
// message of a deleted item is dropped. The engine should still cancel
// every update and wait until none is pending before it deletes a tree
// (suspend, reload after an import): waiting for a worker blocks the main
// thread until the worker's transfer gives up.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

#include "config/Item.h"
#include "config/ItemRules.h"
#include "util/UniqueHandle.h"

class CAccount;
class CItemConnection;
class CUpdateQueue;

class CData : public CItem {
public:
    CData(CItem* parent, std::wstring name, int image);
    ~CData() override;

    bool CanRemove() const override { return true; }
    bool HasPropertySheet() const override { return true; }
    bool IsDataItem() const override { return true; }
    bool IsOnHold() const override { return m_onHold; }
    void ClearHold() override;

    // ---- Operations of each kind of item ----
    // The text of the last error: the system's message and its number.
    virtual std::wstring GetErrorText() const;
    // A short word for the kind of item ("DDNS").
    virtual std::wstring GetTypeName() const = 0;
    // The name in lists and log lines (a host's full name).
    virtual std::wstring GetDisplayName() const = 0;
    // The value of a template tag letter (A-Z already lowered) for this
    // item: "%", the connection in use (c), the address being published (i),
    // the online state word (s), the local time (t), the current identity's
    // user name (u), the program's version (v); "#TAGERROR:x#" for others.
    virtual std::wstring GetTagValue(wchar_t letter) const;
    // Asks a running or queued update to stop. Kinds that wait on the
    // network override it to wake their worker too.
    virtual void Cancel();
    // Posts the completion message for the worker's result. Worker thread.
    virtual void PostResult(int result);
    // The update itself, on the worker thread: sets the last error and ends
    // with PostResult. Answers 0.
    virtual int DoUpdate() = 0;
    // Chooses the address to publish; false when no update is needed (an
    // unchanged, up-to-date item only counts a success).
    virtual bool PrepareUpdate(std::wstring_view detectedAddress, bool force);
    // Starts the worker or queues the item; false when it was cancelled or
    // no thread could be made (status 1, last error 8).
    virtual bool StartUpdate();

    // Every kind's fields (ListFields); kinds with more to keep than fields
    // add it and call these.
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;
    void ReadBinary(CMemoryArchive& archive) override;
    void WriteBinary(CMemoryArchive& archive) const override;

    // ---- The item side of an update pass ----
    // True when an update was started or queued.
    bool BeginUpdate(CItemConnection& connection, bool force);
    // Whether a pass of the connection concerns the item (binds it).
    bool Matches(const CItemConnection& connection);
    // The connection went away.
    void Release(CItemConnection& connection);
    void CountAttempt(bool firstAttempt);
    void OnResult(int result);
    void Finish();
    // Main thread: finishes, as failed, every running update whose worker
    // could not post its result (the completion message will never come).
    static void FinishLostResults(CUpdateQueue& queue);

    // ---- Commands of the status list ----
    // Attempts, successes and the statistics start become 0, in the
    // registry too.
    void ResetStatistics();
    // Toggles the ignored flag and stores it. An item updated before (status
    // not 0) that is now ignored leaves its connection's failed list, takes
    // status 24 and loses its hold.
    void ToggleIgnored();

    // ---- Texts ----
    // "(unavailable)" when not connected, else the address being or last published.
    std::wstring GetNewAddressText() const;
    std::wstring GetStatusText() const;
    float GetAvailability() const;
    std::wstring GetLastUpdateText() const;

    // ---- Fields ----
    int GetStatus() const { return m_status.load(); }
    DWORD GetUpdateError() const { return m_lastError.load(); }
    bool IsCancelRequested() const { return m_cancelRequested.load(); }
    bool IsIgnored() const { return m_ignored; }
    void SetIgnored(bool ignored) { m_ignored = ignored; }
    // False when the account the item belongs to is not included.
    bool IsIncluded() const;
    bool IsOnline() const { return m_online; }
    item_rules::Binding& GetBinding() { return m_binding; }
    const item_rules::Binding& GetBinding() const { return m_binding; }
    const std::wstring& GetConnectionInUse() const { return m_connectionInUse; }
    const std::wstring& GetNewAddress() const { return m_newAddress; }
    const std::wstring& GetPortText() const { return m_portText; }
    const std::wstring& GetLastUpdatedAddress() const { return m_lastUpdatedAddress; }
    void SetLastUpdatedAddress(std::wstring address) { m_lastUpdatedAddress = std::move(address); }
    item_rules::AddressSettings& GetAddressSettings() { return m_addresses; }
    const item_rules::AddressSettings& GetAddressSettings() const { return m_addresses; }
    const item_rules::Statistics& GetStatistics() const { return m_stats; }
    void SetStatistics(item_rules::Statistics stats) { m_stats = stats; }
    const SYSTEMTIME& GetLastUpdateTime() const { return m_lastUpdateTime; }
    const SYSTEMTIME& GetStatisticsStart() const { return m_statisticsStart; }
    const SYSTEMTIME& GetHoldTime() const { return m_holdTime; }

    // Seconds since 1970 of a local time, 0 for a year below 1900.
    static int64_t ToSeconds(const SYSTEMTIME& time);

protected:
    // The fields every kind of data item keeps; kinds list theirs after.
    void ListFields(IFieldWalker& fields) override;
    // For the worker: its error.
    void SetUpdateError(DWORD error) { m_lastError.store(error); }
    // Cancels a running update and waits for its worker. Kinds whose worker
    // uses their own members call it first in their destructors, while
    // those members still exist; CData's destructor calls it again.
    void StopWorker();

private:
    CAccount* GetAccount() const;
    SYSTEMTIME Now() const;
    void RefreshStatusRow();
    // Writes one value of the item's key at once (statistics, results),
    // into m_resultKey while a result is recorded.
    void WriteNumberNow(const wchar_t* name, DWORD value) const;
    void WriteStringNow(const wchar_t* name, const std::wstring& text) const;
    void WriteTimeNow(const wchar_t* name, const SYSTEMTIME& time) const;
    // Finish without starting the next queued item.
    void FinishOwn();
    // Starts waiting items while fewer than five workers run; one that
    // cannot start finishes at once.
    void StartQueued();
    // Waits until the worker has left RunWorker.
    void JoinWorker();
    // The worker thread's body: DoUpdate, and status 22 for an exception.
    void RunWorker();
    // Finishes the update as failed when its worker could not post the
    // result; false when nothing was lost.
    bool FinishLostResult();

    item_rules::Binding m_binding;
    std::wstring m_connectionInUse;
    std::wstring m_newAddress;
    std::wstring m_lastUpdatedAddress = L"0.0.0.0";
    std::wstring m_portText;
    item_rules::AddressSettings m_addresses;
    item_rules::Statistics m_stats;
    SYSTEMTIME m_lastUpdateTime{};
    SYSTEMTIME m_holdTime{};
    // The item's key, open while OnResult writes a result's values.
    UniqueRegKey m_resultKey;
    SYSTEMTIME m_statisticsStart{};
    bool m_online = false;
    bool m_onHold = false;
    bool m_ignored = false;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<DWORD> m_lastError{0};
    std::atomic<int> m_status{item_rules::kNotConnected};

    // Set while an update of this item is started or queued (main thread).
    CItemServices* m_services = nullptr;
    bool m_workerRunning = false;
    // Set when the worker leaves RunWorker; kept from update to update.
    UniqueKernelHandle m_workerDone;
    // Set by the worker; the main thread reads them after joining it, or
    // (the atomics) on its tick.
    std::exception_ptr m_workerException;     // what ended DoUpdate, if it threw
    std::atomic<bool> m_resultPosted{false};  // PostResult was called by this worker
    std::atomic<bool> m_resultLost{false};    // ... and its message could not be posted
    std::atomic<DWORD> m_postError{0};
};
