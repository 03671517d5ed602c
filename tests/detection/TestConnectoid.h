/*
 * TestConnectoid is a present connection whose GetAddress reports systemAddress and counts every
 * call. FakeEngine implements the engine and its timer sink: log gathers the log text, and each
 * notification appends a short word plus the connection name to calls, so a test compares one
 * ordered list. startResult, cancelled and recover let a test steer StartItemUpdates, IsCancelled
 * and IsRecover. WaitUntil never waits: the condition must already hold when it is called.
 */
#pragma once
// Test doubles for the connections: a connection kind whose system
// address the test sets, and an engine that records what the connections
// asked of it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/QxEngineTimerSink.h"
#include "core/QxOptions.h"
#include "core/QxTimerList.h"
#include "detection/ConnectionEngine.h"
#include "detection/Connectoid.h"

namespace connection_test {

class TestConnectoid : public CConnectoid {
public:
    explicit TestConnectoid(std::wstring name, int type = kAdapter) : CConnectoid(type, std::move(name))
    {
        // Every test connection starts out present, without a device arrival.
        SetPresent(true);
    }
    int GetImageIndex() const override { return 2; }
    std::wstring GetDescription() const override { return GetName(); }
    unsigned GetTypeNameId() const override { return 144; }
    bool EditProperties(HWND) override { return false; }
    bool GetAddress(std::wstring& address) override
    {
        // polls also counts calls that found no address, so tests can see how often the address
        // was asked for.
        ++polls;
        // An empty systemAddress means no address: false is returned and the argument is left
        // untouched.
        if (systemAddress.empty())
            return false;
        address = systemAddress;
        return true;
    }
    bool GetUserName(std::wstring&) const override { return false; }
    void OnDeviceArrival(const GUID&) override {}
    void OnDeviceRemoval(const GUID&) override {}

    std::wstring systemAddress;
    int polls = 0;
};

class FakeEngine : public CConnectionEngine, public CQxEngineTimerSink {
public:
    // The timer list is bound to this engine as its sink; options.enabled is switched on for every
    // test.
    FakeEngine() : timers(*this) { options.enabled = 1; }

    const CQxOptions& GetOptions() const override { return options; }
    CQxTimerList& GetTimers() override { return timers; }
    void WriteLog(LogLevel, const std::wstring& text) override { log.push_back(text); }
    bool IsRecover() const override { return recover; }
    int StartItemUpdates(CConnectoid& connection, bool) override
    {
        calls.push_back(L"start " + connection.GetName());
        // Without startResult, StartItemUpdates returns 0.
        return startResult ? startResult(connection) : 0;
    }
    void CancelItems(CConnectoid& connection) override { calls.push_back(L"cancel " + connection.GetName()); }
    void ReleaseItems(CConnectoid& connection) override { calls.push_back(L"release " + connection.GetName()); }
    bool IsCancelled() const override { return cancelled; }
    // Only clears the flag; a test sets cancelled directly to simulate a cancel.
    void ClearCancelled() override { cancelled = false; }
    void OnFirstConnection(CConnectoid& connection) override
    {
        // The entry also records the connection's address at the moment of the call, so tests can
        // check it was set before the first-connection notice.
        calls.push_back(L"first " + connection.GetName() + L" " + connection.GetAddressCopy());
    }
    void OnConnectionAdded(CConnectoid& connection) override { calls.push_back(L"added " + connection.GetName()); }
    void OnAddressChanged(CConnectoid& connection) override { calls.push_back(L"changed " + connection.GetName()); }
    void OnConnectionRemoved(CConnectoid& connection) override
    {
        calls.push_back(L"removed " + connection.GetName());
    }
    void ShowConnectionBalloon(CConnectoid& connection) override
    {
        calls.push_back(L"balloon " + connection.GetName());
    }
    void OnLastDisconnection() override { calls.push_back(L"last"); }
    void OnUpdatesStarted() override {}
    void ShowPending() override {}
    void SetStatusText(unsigned) override {}
    void SetFailureIndication(bool failing) override { calls.push_back(failing ? L"failing" : L"not failing"); }
    void OnPassComplete() override { calls.push_back(L"complete"); }
    void AfterPass() override { calls.push_back(L"after"); }
    void ProcessMessages() override {}
    bool WaitUntil(unsigned, const std::wstring&, const std::function<bool()>& done) override
    {
        // done is checked once and true is returned either way; a false condition fails the
        // expectation but the caller continues.
        EXPECT_TRUE(done());
        return true;
    }
    void OnEngineTimer(CQxTimer*) override {}

    CQxOptions options;
    CQxTimerList timers;
    std::vector<std::wstring> log;
    std::vector<std::wstring> calls;
    std::function<int(CConnectoid&)> startResult;
    bool cancelled = false;
    bool recover = false;
};

}  // namespace connection_test
