#pragma once
// What the engine asks of the watched connections. This base stands for a
// computer with no connection configured: it watches nothing and reports
// no connection; the connection collection derives from it.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CIniFile;
class CItemConnection;

class CConnectionSet {
public:
    CConnectionSet() = default;
    CConnectionSet(const CConnectionSet&) = delete;
    CConnectionSet& operator=(const CConnectionSet&) = delete;
    virtual ~CConnectionSet() = default;

    // Loads the configured connections; false on failure.
    virtual bool Load() { return true; }
    // The connection sections of a configuration file. Import writes the
    // imported connections to the registry.
    virtual void SaveToFile(CIniFile& /*file*/) const {}
    virtual void LoadFromFile(const CIniFile& /*file*/) {}
    // Releases every connection (at exit).
    virtual void Destroy() {}

    // Configured connections.
    virtual std::size_t GetCount() const { return 0; }
    // The connection of that name (letter case ignored), or null.
    virtual CItemConnection* Find(std::wstring_view /*name*/) { return nullptr; }
    // The current external addresses of the connections that are up, in
    // connection order; empty when none is up.
    virtual std::vector<std::wstring> GetOnlineAddresses() const { return {}; }
    virtual bool IsAnyOnline() const { return false; }

    // The failure-retry options ("FailureLimited", "FailureAttempts",
    // "FailureDelay").
    virtual void SetRetryOptions(bool /*limited*/, std::uint32_t /*attempts*/, std::uint32_t /*delaySeconds*/) {}

    virtual void StartWatching() {}
    virtual void StopWatching() {}
    // Every connection's retry state and the failure count back to the start.
    virtual void ResetRetries() {}
    // Every watched connection performs its first detection.
    virtual void DetectAll() {}
    // Once at program start: the connections' own start-up actions
    // (dial-up entries that connect at launch).
    virtual void StartupAll() {}

    // The main window, which receives the connection messages.
    virtual void SetWindow(HWND /*window*/) {}
    // The main window's connection messages (WM_APP+4 to +7); false for
    // any other message.
    virtual bool HandleMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }
    // Disconnects every connection that is up; the number still up.
    virtual int DisconnectAll() { return 0; }

    // A device interface of the class came (to the connections not
    // present) or went (to those present).
    virtual void OnDeviceArrival(const GUID& /*interfaceClass*/) {}
    virtual void OnDeviceRemoval(const GUID& /*interfaceClass*/) {}
    // Every present connection checks its state at once (after a resume).
    virtual void CheckAll() {}
    // Updates running or queued.
    virtual int GetPendingCount() const { return 0; }
};
