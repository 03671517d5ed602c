/*
 * Drives the engine's update cycle end to end on the test thread. A CQuorvex owns a tray that
 * records sounds and a CConnections holding one GuardedConnectoid named LAN, and the tests add
 * ScriptedData items under a TestAccount in the current identity's DNS list. Events arrive either
 * directly (Connect, HandleDisconnected) or through SystemAddress, which lets detection post to
 * the main window; the tests then pump messages until the pending or running counts reach zero.
 * Tick calls the engine's one-second tick directly, so delays are counted in calls. A closed item
 * holds its worker until it is opened or cancelled.
 */
#include "app/UpdateCycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "app/Quorvex.h"
#include "app/SoundEvents.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "detection/Connections.h"
#include "tests/app/EngineServices.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/detection/TestConnectoid.h"
#include "core/resource.h"
#include "util/Resources.h"

using namespace tree_test;
using connection_test::TestConnectoid;

namespace {

namespace fs = std::filesystem;

// Keeps every sound event name in the order it was played; the bool argument is ignored.
class SoundTray : public CTrayIconView {
public:
    void PlaySoundEvent(const wchar_t* name, bool) override { sounds.push_back(name); }
    std::vector<std::wstring> sounds;
};

// A connection that notes whether it was destroyed while one of its own
// methods was still running (a use after free in the program).
class GuardedConnectoid : public TestConnectoid {
public:
    GuardedConnectoid(std::wstring name, bool& destroyedInUse)
        : TestConnectoid(std::move(name)), m_destroyedInUse(destroyedInUse)
    {
    }
    // The flag is only ever set, never cleared, so one destruction during a running method is
    // enough for TearDown to fail. It is a reference into the fixture, which must outlive the
    // connection.
    ~GuardedConnectoid() override { m_destroyedInUse = m_destroyedInUse || m_inUse > 0; }

    void HandleConnected() override { Run([this] { TestConnectoid::HandleConnected(); }); }
    void HandleDisconnected() override { Run([this] { TestConnectoid::HandleDisconnected(); }); }
    void HandleAddressChanged() override { Run([this] { TestConnectoid::HandleAddressChanged(); }); }
    // The base result is captured through the reference lambda, because Run returns nothing.
    bool OnDisconnected(int reason) override
    {
        bool done = false;
        Run([&] { done = TestConnectoid::OnDisconnected(reason); });
        return done;
    }
    void OnItemDone() override { Run([this] { TestConnectoid::OnItemDone(); }); }

private:
    // A counter rather than a bool, so a method that re-enters another through a nested message
    // loop still counts as in use until the outermost call returns.
    template <typename Method>
    void Run(Method method)
    {
        ++m_inUse;
        method();
        --m_inUse;
    }

    bool& m_destroyedInUse;
    int m_inUse = 0;
};

class UpdateCycleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears the shared record of started updates left by an earlier test; the cancel test
        // waits until it holds exactly one entry.
        Starts().Clear();
        auto tray = std::make_unique<SoundTray>();
        this->tray = tray.get();
        engine.SetTrayIcon(std::move(tray));
        // The set is built on the engine's cycle and given the window before the engine takes
        // ownership; the raw pointer stays valid because the engine keeps the set for the
        // fixture's life.
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        connections->SetWindow(window.Get());
        engine.SetMainWindow(window.Get());
        services.set = connections;
        services.engine = &engine;
        services.window = window.Get();
        engine.SetConnections(std::move(set));
        // The options are set after Initialize, so the values below replace whatever Initialize
        // left in them.
        ASSERT_TRUE(engine.Initialize());
        CQxOptions& options = engine.GetOptions();
        options.enabled = 1;
        options.updateAgainFailure = 1;
        options.failureLimited = 1;
        options.failureAttempts = 3;
        options.failureDelay = 2;
        options.autoPopup = 0;
        options.autoDetectConnection = 0;
        options.checkUpgrade = 0;  // no upgrade check goes out when a connection comes up
        // The connection set is given the same retry numbers as the options: retries on, three
        // attempts, two ticks apart.
        connections->SetRetryOptions(true, 3, 2);

        CIdentity* identity = profile.GetCurrentIdentity();
        // AppendChild returns the appended child, which is cast back to the TestAccount just made.
        account = static_cast<TestAccount*>(
            identity->GetList(1)->AppendChild(std::make_unique<TestAccount>(identity->GetList(1), L"ns1")));
        // The cycle asks the identity for its items at each pass, so items added later through
        // AddItem are included.
        engine.GetCycle().SetItemSource([identity] { return identity->GetDataItems(); });

        auto connection = std::make_unique<GuardedConnectoid>(L"LAN", destroyedInUse);
        lan = connection.get();
        connections->Add(std::move(connection));
        ASSERT_TRUE(lan->Create());
    }

    void TearDown() override
    {
        // Opens every item so that workers blocked by Close can finish, then waits for none to be
        // running, so no worker outlives the fixture.
        for (CData* item : profile.GetCurrentIdentity()->GetDataItems())
            static_cast<ScriptedData*>(item)->Open();
        services.PumpUntil([&] { return engine.GetUpdateQueue().GetRunningCount() == 0; });
        EXPECT_FALSE(destroyedInUse);
    }

    ScriptedData* AddItem(const std::wstring& name, const std::wstring& binding = L"")
    {
        auto* item = static_cast<ScriptedData*>(account->AppendChild(std::make_unique<ScriptedData>(account, name)));
        // The first test shows the matching: "lan" selects the connection named LAN, "Elsewhere"
        // selects nothing, and an empty pattern lets the item run on any connection.
        item->GetBinding().pattern1 = binding;
        return item;
    }

    void Connect(const std::wstring& address)
    {
        // Calls the handler directly, with no detection message, so the pass starts before Connect
        // returns.
        lan->SetAddress(address);
        lan->HandleConnected();
    }

    // The system gives the connection this address (empty: none) and the
    // detection notices it: the event goes to the main window.
    void SystemAddress(const std::wstring& address)
    {
        // Unlike Connect, the event goes through Check and reaches the engine only when the main
        // window's queue is pumped.
        lan->systemAddress = address;
        lan->Check();
    }

    // Handles the messages that come in during that many milliseconds.
    void PumpFor(DWORD milliseconds)
    {
        // For example, PumpFor(100) keeps handling messages until the 64-bit tick count passes its
        // starting value plus 100.
        const ULONGLONG end = GetTickCount64() + milliseconds;
        services.PumpUntil([end] { return GetTickCount64() >= end; });
    }

    bool WaitIdle()
    {
        // Returns what PumpUntil returns, so an ASSERT on it fails when work was still pending.
        return services.PumpUntil([&] { return connections->GetPendingCount() == 0; });
    }

    // Runs the one-second tick n times.
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Tick();
    }

    // Declared first, so the registry scope outlives the engine and the profile that write through
    // it.
    RegistryScope registry;
    // Outlives the connections, which the engine owns.
    bool destroyedInUse = false;
    CQuorvex engine;
    MainWindow window{engine};
    EngineServices services;
    // Declared after services, which it holds a pointer to, so services is destroyed after it.
    CProfile profile{&services};
    TestAccount* account = nullptr;
    CConnections* connections = nullptr;
    GuardedConnectoid* lan = nullptr;
    SoundTray* tray = nullptr;
};

TEST_F(UpdateCycleTest, PassUpdatesTheBoundItemsAndWritesTheAddressFile)
{
    // The process id keeps parallel test runs from writing to the same file.
    const fs::path file = fs::temp_directory_path() / (L"qx-cycle-" + std::to_wstring(GetCurrentProcessId()));
    engine.GetOptions().ipFileName = file.wstring();
    ScriptedData* bound = AddItem(L"bound", L"lan");
    ScriptedData* other = AddItem(L"other", L"Elsewhere");
    ScriptedData* any = AddItem(L"any");

    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(bound->GetLastUpdatedAddress(), L"81.2.3.4");
    EXPECT_EQ(any->GetLastUpdatedAddress(), L"81.2.3.4");
    // other never ran, because its binding names no existing connection.
    EXPECT_EQ(other->runs.load(), 0);
    // The connection sound comes first, then the completion sound once the pass succeeds.
    const std::vector<std::wstring> sounds = {CSoundEvents::kConnection, CSoundEvents::kUpdateComplete};
    EXPECT_EQ(tray->sounds, sounds);
    EXPECT_FALSE(lan->IsRetryTimerRunning());
    EXPECT_EQ(engine.GetStatusTextId(), static_cast<unsigned>(IDS_STATUS_ONLINE));

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "81.2.3.4\n");
    in.close();

    // An unchanged, up-to-date item is not sent again on the next pass.
    EXPECT_TRUE(lan->StartUpdates());
    EXPECT_EQ(bound->runs.load(), 1);

    // Going down: the items let go, and the file says so.
    lan->HandleDisconnected();
    EXPECT_EQ(bound->GetStatus(), item_rules::kNotConnected);
    EXPECT_EQ(engine.GetStatusTextId(), static_cast<unsigned>(IDS_STATUS_OFFLINE));
    in.open(file, std::ios::binary);
    std::stringstream after;
    after << in.rdbuf();
    in.close();
    // On disconnection the address file is rewritten with a marker instead of being deleted.
    EXPECT_EQ(after.str(), "(unavailable)\n");
    fs::remove(file);
}

TEST_F(UpdateCycleTest, FailuresAreRetriedEveryDelayAndStopAfterTheLimit)
{
    ScriptedData* item = AddItem(L"failing");
    item->result = item_rules::kConnectionFailed;
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->runs.load(), 1);
    // A failed connection attempt starts the retry timer and marks the engine as having failures.
    EXPECT_TRUE(lan->IsRetryTimerRunning());
    EXPECT_TRUE(engine.HasFailures());

    Tick(1);
    EXPECT_EQ(item->runs.load(), 1);   // the delay is 2 s
    Tick(1);
    ASSERT_TRUE(WaitIdle());
    // The second attempt runs after the second tick and its worker ends asynchronously, hence the
    // pump until two runs.
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 2; }));
    EXPECT_EQ(lan->GetAttemptNumber(), 2);
    Tick(2);
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 3 && connections->GetPendingCount() == 0; }));
    // The third attempt was the last: no timer, the count starts again.
    EXPECT_FALSE(lan->IsRetryTimerRunning());
    EXPECT_EQ(lan->GetAttemptNumber(), 1);
    // Six more ticks bring no fourth run, so the limit of three attempts holds.
    Tick(6);
    EXPECT_EQ(item->runs.load(), 3);
    EXPECT_EQ(tray->sounds.back(), CSoundEvents::kUpdateFailed);

    // A success removes the failure.
    item->result = item_rules::kUpToDate;
    // The failing item is due again, so StartUpdates returns false here.
    EXPECT_FALSE(lan->StartUpdates());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(engine.HasFailures());
    EXPECT_EQ(connections->GetFailureCount(), 0);
}

TEST_F(UpdateCycleTest, RefusedUpdateHoldsTheItemWithoutRetries)
{
    ScriptedData* item = AddItem(L"refused");
    // A negated status makes the item refuse, which puts it on hold instead of starting retries.
    item->result = -item_rules::kInvalidLogin;
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(item->IsOnHold());
    EXPECT_FALSE(lan->IsRetryTimerRunning());
    Tick(10);
    EXPECT_EQ(item->runs.load(), 1);
    EXPECT_EQ(tray->sounds.back(), CSoundEvents::kUpdateFailed);
}

TEST_F(UpdateCycleTest, CancelStopsThePassWithoutSoundOrRetry)
{
    ScriptedData* item = AddItem(L"slow");
    // Closing the item keeps its worker running, so CancelAll meets an update in progress.
    item->Close();
    item->result = item_rules::kCancelled;
    Connect(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return Starts().Get().size() == 1; }));
    engine.GetCycle().CancelAll();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->GetStatus(), item_rules::kCancelled);
    EXPECT_FALSE(lan->IsRetryTimerRunning());
    const std::vector<std::wstring> sounds = {CSoundEvents::kConnection};
    EXPECT_EQ(tray->sounds, sounds);
    // A cancelled pass does not start the hold timer.
    EXPECT_FALSE(engine.GetHoldTimer()->IsActive());
}

TEST_F(UpdateCycleTest, UserDisconnectionPublishesTheOfflineAddressFirst)
{
    engine.GetOptions().updateDisconnection = 1;
    ScriptedData* item = AddItem(L"host");
    // With updateDisconnection on, this address is sent before the connection is allowed to go
    // down.
    item->GetAddressSettings().offlineAddress = L"1.1.1.1";
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.4");

    // Disconnect returns false and leaves the connection disconnecting until the offline pass
    // completes.
    EXPECT_FALSE(lan->Disconnect(0));   // waits for the offline pass
    EXPECT_TRUE(lan->IsDisconnecting());
    ASSERT_TRUE(services.PumpUntil([&] { return !lan->IsConnected() && !lan->IsDisconnecting(); }));
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"1.1.1.1");
    EXPECT_FALSE(connections->IsAnyOnline());
}

TEST_F(UpdateCycleTest, AddressChangeCancelsAndWaitsForTheRunningPassThenStartsANewOne)
{
    ScriptedData* item = AddItem(L"host");
    item->Close();   // only the cancellation lets the first worker end
    Connect(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));
    ASSERT_EQ(lan->GetPendingCount(), 1);

    lan->SetAddress(L"81.2.3.5");
    // HandleAddressChanged cancels the running update and waits for it, so the cancelled result is
    // already logged when it returns.
    lan->HandleAddressChanged();
    // The first update was cancelled and its result handled before the new
    // pass started.
    ASSERT_EQ(services.log.size(), 1u);
    // The expected text comes from the string resources, so the check follows the resource text.
    const std::wstring cancelled = LoadResourceString(item_rules::GetStatusInfo(item_rules::kCancelled).textId);
    EXPECT_NE(services.log[0].text.find(cancelled), std::wstring::npos)
        << testing::PrintToString(services.log[0].text);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->runs.load(), 2);
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.5");
    EXPECT_EQ(engine.GetCycle().GetFirstAddress(), L"81.2.3.5");
}

TEST_F(UpdateCycleTest, AddressChangeNoticedBeforeADisconnectionIsHandledIsNotLost)
{
    ScriptedData* item = AddItem(L"host");
    item->Close();
    SystemAddress(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));

    // One check sees the connection down, a second one, before the first
    // message is handled, sees a new address. The disconnection waits for
    // the running update meanwhile.
    SystemAddress(L"");
    SystemAddress(L"81.2.3.9");
    // The end state shows that the second message was applied: connected, the new address, and a
    // second run.
    ASSERT_TRUE(services.PumpUntil([&] {
        return lan->IsConnected() && connections->GetPendingCount() == 0 && item->runs.load() == 2;
    }));
    EXPECT_EQ(lan->GetAddressCopy(), L"81.2.3.9");
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.9");
    EXPECT_EQ(engine.GetCycle().GetFirstAddress(), L"81.2.3.9");
}

TEST_F(UpdateCycleTest, DisconnectionNoticedDuringAnAddressChangeWaitsItsTurn)
{
    ScriptedData* item = AddItem(L"host");
    item->Close();
    SystemAddress(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));

    // The address change waits for the running update; the disconnection
    // comes in meanwhile and is handled after it, so the connection ends
    // down and nothing is sent for it any more.
    SystemAddress(L"81.2.3.5");
    SystemAddress(L"");
    ASSERT_TRUE(services.PumpUntil([&] { return !lan->IsConnected() && connections->GetPendingCount() == 0; }));
    // A further 100 ms of pumping shows that no late message reconnects the connection or starts
    // an update.
    PumpFor(100);
    EXPECT_FALSE(lan->IsConnected());
    EXPECT_EQ(connections->GetPendingCount(), 0);
    EXPECT_EQ(item->GetStatus(), item_rules::kNotConnected);
    EXPECT_EQ(engine.GetStatusTextId(), static_cast<unsigned>(IDS_STATUS_OFFLINE));
}

TEST_F(UpdateCycleTest, ExitAskedForDuringANestedWaitEndsTheProgramOnceTheHandlerIsDone)
{
    ScriptedData* item = AddItem(L"host");
    item->Close();
    SystemAddress(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));

    // The disconnection waits for the running update and handles messages
    // meanwhile: the Exit command is one of them.
    SystemAddress(L"");
    // Posted while the disconnection handler waits in a nested message loop that will dispatch it.
    window.Post(MainWindow::kMsgExitCommand);
    ASSERT_TRUE(services.PumpUntil([&] { return engine.IsExiting(); }));
    // Exiting removes every connection from the set.
    EXPECT_EQ(connections->GetCount(), 0u);
    EXPECT_EQ(item->GetUpdateError(), 1223u);   // cancelled, so the wait ended at once
    EXPECT_EQ(item->runs.load(), 1);
    // The guarded connection checks, as it goes, that none of its methods ran.
}

TEST_F(UpdateCycleTest, CloseAfterUpdateExitsWhenTheFirstPassIsDone)
{
    engine.GetOptions().closeAfterUpdate = 1;
    ScriptedData* item = AddItem(L"host");
    // The item is not closed, so the first pass completes and closeAfterUpdate ends the program.
    SystemAddress(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return engine.IsExiting(); }));
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.4");
    EXPECT_EQ(connections->GetCount(), 0u);
    const std::vector<std::wstring> sounds = {CSoundEvents::kConnection, CSoundEvents::kUpdateComplete};
    EXPECT_EQ(tray->sounds, sounds);
}

TEST_F(UpdateCycleTest, HangUpAndExitCancelsTheUpdatesHangsUpAndExits)
{
    ScriptedData* item = AddItem(L"host");
    item->Close();
    SystemAddress(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));

    // The hang-up and exit request arrives while the update is still blocked by Close.
    window.Post(kMsgHangUpAndExit);
    ASSERT_TRUE(services.PumpUntil([&] { return engine.IsExiting(); }));
    EXPECT_EQ(item->GetUpdateError(), 1223u);
    EXPECT_EQ(item->runs.load(), 1);
    EXPECT_EQ(connections->GetCount(), 0u);
    // Cancelled: no completion or failure sound, but the disconnection's.
    const std::vector<std::wstring> sounds = {CSoundEvents::kConnection, CSoundEvents::kDisconnection};
    EXPECT_EQ(tray->sounds, sounds);
}

TEST_F(UpdateCycleTest, HangUpDisconnectsWithoutExiting)
{
    AddItem(L"host");
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    engine.GetCycle().HangUp();
    EXPECT_FALSE(lan->IsConnected());
    EXPECT_FALSE(connections->IsAnyOnline());
    EXPECT_EQ(engine.GetStatusTextId(), static_cast<unsigned>(IDS_STATUS_OFFLINE));
    // With nothing up, a second hang-up does nothing either.
    engine.GetCycle().HangUp();
    EXPECT_FALSE(engine.IsExiting());
    // Unlike the exits above, a plain hang-up keeps the connection in the set.
    EXPECT_EQ(connections->GetCount(), 1u);
}

TEST_F(UpdateCycleTest, InRowTimerResendsOnlyItemsWhoseLastUpdateIsOldEnough)
{
    const SYSTEMTIME today = services.now;
    // Moves the clock back 25 days and one minute, so old's update is recorded as that much older
    // than today.
    services.AdvanceMinutes(-(25 * 24 * 60 + 1));
    ScriptedData* old = AddItem(L"old");
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    services.now = today;
    ScriptedData* fresh = AddItem(L"fresh");
    EXPECT_FALSE(lan->StartUpdates());
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(old->runs.load(), 1);
    ASSERT_EQ(fresh->runs.load(), 1);

    // The in-row check has not run after 59 ticks; the sixtieth tick resends only the item whose
    // last update is old enough.
    Tick(59);
    EXPECT_EQ(connections->GetPendingCount(), 0);
    Tick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(old->runs.load(), 2);
    EXPECT_EQ(fresh->runs.load(), 1);
    EXPECT_EQ(old->GetStatus(), item_rules::kUpToDate);
}

// A refused update puts the item on hold; for the statuses whose hold ends
// by itself the hold timer comes back an hour later and sends it again.
struct HoldCase {
    const char* name;
    int status;
    bool comesBack;
};

void PrintTo(const HoldCase& holdCase, std::ostream* out)
{
    *out << holdCase.name;
}

class HoldTimerTest : public UpdateCycleTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTimerTest, HoldTimerComesBackOnlyForHoldsThatEnd)
{
    ScriptedData* item = AddItem(L"host");
    // Each case refuses with its own status, and only some of these statuses start the hold timer.
    item->result = -GetParam().status;
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(item->IsOnHold());
    EXPECT_EQ(engine.GetHoldTimer()->IsActive(), GetParam().comesBack);

    item->result = item_rules::kUpToDate;
    // Moves the clock an hour ahead; the timer still needs 3601 ticks, and the 3600th alone does
    // not send anything.
    services.AdvanceMinutes(60);
    Tick(3600);
    EXPECT_EQ(item->runs.load(), 1);
    Tick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->runs.load(), GetParam().comesBack ? 2 : 1);
    // Whether or not the item came back, no hold timer is left running afterwards.
    EXPECT_FALSE(engine.GetHoldTimer()->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Statuses, HoldTimerTest,
                         testing::Values(HoldCase{"TooFrequent", item_rules::kTooFrequent, true},
                                         HoldCase{"ServerFailure", item_rules::kServerFailure, true},
                                         HoldCase{"Maintenance", item_rules::kMaintenance, true},
                                         HoldCase{"InvalidLogin", item_rules::kInvalidLogin, false}),
                         [](const testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

TEST_F(UpdateCycleTest, SuspendTurnsTheFailureIndicationAndTheLightOff)
{
    // The blinking indicator is on, so a failure makes the cycle blink.
    engine.GetOptions().blinkIndicator = 1;
    ScriptedData* item = AddItem(L"failing");
    item->result = item_rules::kConnectionFailed;
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(engine.HasFailures());
    ASSERT_TRUE(engine.GetCycle().IsBlinking());

    engine.Suspend();   // sleep, import
    // Suspending clears the failure count, stops the blinking and stops the retry timer.
    EXPECT_EQ(connections->GetFailureCount(), 0);
    EXPECT_FALSE(engine.HasFailures());
    EXPECT_FALSE(engine.GetCycle().IsBlinking());
    EXPECT_FALSE(lan->IsRetryTimerRunning());
}

TEST_F(UpdateCycleTest, SuspendStartsNothingWhileItWaitsForTheRunningUpdates)
{
    ScriptedData* item = AddItem(L"host");
    item->Close();
    SystemAddress(L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));

    // An address change is waiting to be handled when the engine stops.
    SystemAddress(L"81.2.3.5");
    engine.Suspend();
    EXPECT_EQ(engine.GetUpdateQueue().GetRunningCount(), 0u);
    // Handling the queued change while suspended starts nothing.
    PumpFor(300);
    EXPECT_EQ(item->runs.load(), 1);
    EXPECT_EQ(connections->GetPendingCount(), 0);
    EXPECT_EQ(item->GetUpdateError(), 1223u);

    // The new address is published once the engine runs again.
    engine.Resume();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->runs.load(), 2);
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.5");
}

}  // namespace

TEST_F(UpdateCycleTest, AStatusWindowShownByAPassIsHiddenWhenTheEngineStops)
{
    engine.GetOptions().autoPopup = 1;
    // Pinned: the end of the pass leaves the window open; stopping does not.
    engine.SetPinned(true);
    ScriptedData* item = AddItem(L"slow");
    item->Close();
    Connect(L"81.2.3.4");
    // Waiting for the updating status makes sure that autoPopup has opened the window.
    ASSERT_TRUE(services.PumpUntil([&] { return item->GetStatus() == item_rules::kUpdating; }));
    EXPECT_TRUE(engine.GetStatusView().IsShown());

    engine.Suspend();
    EXPECT_FALSE(engine.GetStatusView().IsShown());
    engine.Resume();

    // A window the user opened stays open.
    engine.ShowStatusWindow(true);
    engine.Suspend();
    EXPECT_TRUE(engine.GetStatusView().IsShown());
    engine.Resume();
}
