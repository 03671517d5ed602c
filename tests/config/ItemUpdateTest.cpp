/*
 * Tests a data item's update from BeginUpdate to its stored result. BeginUpdate checks whether the
 * item may be updated on the given connection, marks it kUpdating and hands a worker to the
 * services' queue, which runs five at a time and keeps the rest waiting in order. FakeServices
 * pumps the posted results back on the test thread until a condition holds. A result sets the
 * item's status and error, its counts of attempts and successes, values under its registry key,
 * log lines, and the connection's pending, done and failed marks. ScriptedData returns the result
 * and error the test sets, and Close holds its worker until Open, so tests can keep workers
 * running.
 */
#include "config/Data.h"

#include "config/Identity.h"
#include "config/Profile.h"
#include "tests/config/ItemTreeFixture.h"

#include <gtest/gtest.h>

using namespace tree_test;
using namespace item_rules;

namespace {

class ItemUpdate : public testing::Test {
protected:
    // Starts is shared across tests, so it is cleared first; every item is appended to one account
    // in list 1 and updated on one of the two connections listed here.
    void SetUp() override
    {
        Starts().Clear();
        m_services.connections = {&m_lan, &m_vpn};
        CIdentity* identity = m_profile.GetCurrentIdentity();
        m_account = static_cast<TestAccount*>(
            identity->GetList(1)->AppendChild(std::make_unique<TestAccount>(identity->GetList(1), L"ns1")));
    }

    ScriptedData* AddItem(const std::wstring& name)
    {
        return static_cast<ScriptedData*>(m_account->AppendChild(std::make_unique<ScriptedData>(m_account, name)));
    }

    // Both helpers pump posted messages until their condition holds and return what PumpUntil
    // returns, which the tests assert.
    bool WaitForRuns(ScriptedData* item, int runs)
    {
        return m_services.PumpUntil([&] { return item->runs.load() >= runs; });
    }

    // Idle means no worker is running and none is waiting in the queue.
    bool WaitForIdle()
    {
        return m_services.PumpUntil([&] {
            return m_services.queue.GetRunningCount() == 0 && m_services.queue.GetQueuedCount() == 0;
        });
    }

    std::wstring KeyOf(const CData* item) const { return item->GetKeyPath(); }

    RegistryScope m_registry;
    FakeServices m_services;
    FakeConnection m_lan{L"LAN", false};
    FakeConnection m_vpn{L"Work VPN", true, L"10.8.0.2"};
    // Built after m_services, whose address it takes, since members are constructed in declaration
    // order.
    CProfile m_profile{&m_services};
    TestAccount* m_account = nullptr;
};

TEST_F(ItemUpdate, FiveWorkersRunAndTheRestWaitInOrder)
{
    std::vector<ScriptedData*> items;
    for (int n = 1; n <= 7; ++n) {
        items.push_back(AddItem(L"item" + std::to_wstring(n)));
        items.back()->Close();
    }
    for (ScriptedData* item : items) {
        EXPECT_TRUE(item->BeginUpdate(m_lan, false));
        EXPECT_EQ(item->GetStatus(), kUpdating);
    }
    EXPECT_EQ(m_services.queue.GetRunningCount(), 5u);
    EXPECT_EQ(m_services.queue.GetQueuedCount(), 2u);
    EXPECT_EQ(m_lan.pending, 7);
    // Waiting for all five to start makes the freed place visible when one is opened.
    ASSERT_TRUE(m_services.PumpUntil([&] { return Starts().Get().size() >= 5; }));

    // Opening the third item lets it finish; its place goes to item6, the first one waiting, while
    // item7 stays queued and has never run.
    items[2]->Open();
    ASSERT_TRUE(WaitForRuns(items[5], 1));
    EXPECT_EQ(items[2]->GetStatus(), kUpToDate);
    EXPECT_EQ(items[6]->runs.load(), 0);
    EXPECT_TRUE(m_services.queue.IsQueued(items[6]));
    EXPECT_EQ(m_services.queue.GetRunningCount(), 5u);

    for (ScriptedData* item : items)
        item->Open();
    ASSERT_TRUE(WaitForIdle());
    const std::vector<std::wstring> starts = Starts().Get();
    // Comparing the iterators checks that item6 started before item7, the order in which they were
    // queued.
    const auto sixth = std::find(starts.begin(), starts.end(), L"item6");
    const auto seventh = std::find(starts.begin(), starts.end(), L"item7");
    ASSERT_NE(seventh, starts.end());
    EXPECT_LT(sixth, seventh);
    for (ScriptedData* item : items) {
        EXPECT_EQ(item->GetStatus(), kUpToDate);
        EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.4");
        EXPECT_EQ(item->GetStatistics().attempts, 1u);
        EXPECT_EQ(item->GetStatistics().successes, 1u);
        EXPECT_EQ(item->runs.load(), 1);
    }
    EXPECT_EQ(m_lan.pending, 0);
    EXPECT_EQ(m_lan.done, 7);
    ASSERT_EQ(m_services.log.size(), 7u);
    EXPECT_EQ(m_services.log[0].level, CItemServices::LogLevel::Information);
    // item3 finished first because it was opened first, so its success is the first log line.
    EXPECT_EQ(m_services.log[0].text, L"'host.item3': 81.2.3.4. Update succeeded.");
}

// A worker that is done before StartUpdate returns: the fastest a
// scheduler may run it.
class InstantData : public ScriptedData {
public:
    using ScriptedData::ScriptedData;
    // DoUpdate sets m_done under the lock and wakes StartUpdate, which waits for it before
    // returning, so the worker has finished and reported before BeginUpdate goes on.
    int DoUpdate() override
    {
        ScriptedData::DoUpdate();
        {
            std::lock_guard guard(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        return 0;
    }
    bool StartUpdate() override
    {
        // Reset before starting, so a flag left by an earlier run cannot release the wait early.
        m_done = false;
        const bool started = ScriptedData::StartUpdate();
        std::unique_lock guard(m_lock);
        m_wake.wait(guard, [this] { return m_done; });
        return started;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
};

TEST_F(ItemUpdate, WorkerThatEndsAtOnceKeepsItsError)
{
    auto* item = static_cast<InstantData*>(
        m_account->AppendChild(std::make_unique<InstantData>(m_account, L"instant")));
    // With this class the result exists before BeginUpdate has returned; the error must still end
    // up in the item and in LastError.
    item->result = kConnectionFailed;
    item->error = 10061;
    ASSERT_TRUE(item->BeginUpdate(m_lan, false)) << "the update started";
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(item->GetStatus(), kConnectionFailed);
    EXPECT_EQ(item->GetUpdateError(), 10061u);
    EXPECT_EQ(CRegistry::ReadNumber(KeyOf(item), L"LastError", 0), 10061u);
}

TEST_F(ItemUpdate, ResultsAreRecordedAndStoredAtOnce)
{
    // With debug logging on, the error text appears as a second log line.
    m_services.debug = true;
    // Each case gives what the script returns and what the item must show; for example "frequent"
    // returns -13, which leaves status 13 with the item on hold, and "nonsense" returns 25, which
    // becomes status 22 and a failure.
    struct Case {
        const wchar_t* name;
        int result;
        DWORD error;
        int status;
        bool hold;
        bool failed;
    } cases[] = {
        {L"ok", 26, 0, 26, false, false},
        {L"login", 4, 5, 4, false, true},
        {L"frequent", -13, 0, 13, true, true},
        {L"nonsense", 25, 0, 22, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedData* item = AddItem(c.name);
        item->result = c.result;
        item->error = c.error;
        m_services.log.clear();
        ASSERT_TRUE(item->BeginUpdate(m_lan, false));
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(item->GetStatus(), c.status);
        EXPECT_EQ(item->IsOnHold(), c.hold);
        EXPECT_EQ(m_lan.IsFailed(item), c.failed);
        EXPECT_EQ(item->GetUpdateError(), c.error);
        EXPECT_EQ(CRegistry::ReadNumber(KeyOf(item), L"LastError", 99), c.error);
        // Only a success writes LastUpdatedIP and LastUpdateTime and counts an update; NumAttempts
        // is 1 in every case.
        const bool succeeded = c.status == kUpToDate;
        EXPECT_EQ(CRegistry::ReadString(KeyOf(item), L"LastUpdatedIP", L"none"), succeeded ? L"81.2.3.4" : L"none");
        // A failed case never wrote the time, so the read gives year 0.
        EXPECT_EQ(CRegistry::ReadTime(KeyOf(item), L"LastUpdateTime").wYear, succeeded ? m_services.now.wYear : 0);
        EXPECT_EQ(CRegistry::ReadNumber(KeyOf(item), L"NumAttempts", 0), 1u);
        EXPECT_EQ(CRegistry::ReadNumber(KeyOf(item), L"NumUpdates", 0), succeeded ? 1u : 0u);
        if (c.hold) {
            // The hold is stamped with the current time.
            EXPECT_EQ(item->GetHoldTime().wMinute, m_services.now.wMinute);
        }
        // One line per result; an error adds the error text at debug level.
        ASSERT_EQ(m_services.log.size(), c.error != 0 ? 2u : 1u);
        EXPECT_EQ(m_services.log[0].level,
                  c.error != 0 ? CItemServices::LogLevel::Error : CItemServices::LogLevel::Information);
        if (c.error != 0) {
            EXPECT_EQ(m_services.log[1].level, CItemServices::LogLevel::Debug);
            EXPECT_NE(m_services.log[1].text.find(L"(5)"), std::wstring::npos);
        }
    }
}

TEST_F(ItemUpdate, UnchangedAddressCountsASuccessWithoutSending)
{
    ScriptedData* item = AddItem(L"steady");
    ASSERT_TRUE(item->BeginUpdate(m_lan, false));
    ASSERT_TRUE(WaitForIdle());
    ASSERT_EQ(item->runs.load(), 1);

    // The same address again: nothing is sent, one attempt and one success are counted.
    EXPECT_FALSE(item->BeginUpdate(m_lan, false));
    EXPECT_EQ(item->runs.load(), 1);
    EXPECT_EQ(item->GetStatus(), kUpToDate);
    EXPECT_EQ(item->GetStatistics().attempts, 2u);
    EXPECT_EQ(item->GetStatistics().successes, 2u);
    EXPECT_EQ(CRegistry::ReadNumber(KeyOf(item), L"NumUpdates", 0), 2u);

    // Forced, it is sent anyway.
    EXPECT_TRUE(item->BeginUpdate(m_lan, true));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(item->runs.load(), 2);

    // A retry of a pass (attempt 2) that fails adds no attempt; the success
    // of the next retry cannot lift the successes above the attempts.
    item->result = 5;
    // A new address, so the next pass is not skipped as unchanged.
    m_lan.address = L"81.2.3.5";
    m_lan.attempt = 2;
    ASSERT_TRUE(item->BeginUpdate(m_lan, false));
    ASSERT_TRUE(WaitForIdle());
    // Trace: after the forced send, attempts and successes are both 3; the failed retry leaves
    // attempts at 3, and the later success leaves successes at 3 rather than 4.
    EXPECT_EQ(item->GetStatistics().attempts, 3u);
    item->result = 26;
    ASSERT_TRUE(item->BeginUpdate(m_lan, false));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(item->GetStatistics().attempts, 3u);
    EXPECT_EQ(item->GetStatistics().successes, 3u);
}

TEST_F(ItemUpdate, CancelledWhileQueuedNeverRunsAndCountsNothing)
{
    std::vector<ScriptedData*> items;
    // With six closed items, the sixth waits in the queue.
    for (int n = 1; n <= 6; ++n) {
        items.push_back(AddItem(L"q" + std::to_wstring(n)));
        items.back()->Close();
        ASSERT_TRUE(items.back()->BeginUpdate(m_lan, false));
    }
    ScriptedData* queued = items[5];
    ASSERT_TRUE(m_services.queue.IsQueued(queued));
    // Cancelling a waiting item sets kCancelled and error 1223 at once, before any worker has run.
    queued->Cancel();
    EXPECT_EQ(queued->GetStatus(), kCancelled);
    EXPECT_EQ(queued->GetUpdateError(), 1223u);

    items[0]->Open();
    // Once two items are done on the LAN connection, the cancelled one has left the queue without
    // running; it counts no attempt, writes no NumAttempts (so the read falls back to 99) and is
    // marked failed on the connection.
    ASSERT_TRUE(m_services.PumpUntil([&] { return m_lan.done >= 2; }));
    EXPECT_EQ(queued->runs.load(), 0);
    EXPECT_FALSE(m_services.queue.IsQueued(queued));
    EXPECT_EQ(queued->GetStatus(), kCancelled);
    EXPECT_EQ(CRegistry::ReadNumber(KeyOf(queued), L"LastError", 0), 1223u);
    EXPECT_EQ(queued->GetStatistics().attempts, 0u);
    EXPECT_EQ(CRegistry::ReadNumber(KeyOf(queued), L"NumAttempts", 99), 99u);
    EXPECT_TRUE(m_lan.IsFailed(queued));

    for (ScriptedData* item : items)
        item->Open();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(m_lan.pending, 0);
}

TEST_F(ItemUpdate, CancelledItemsDoNotStartAgainUntilTheirWorkerReports)
{
    ScriptedData* running = AddItem(L"running");
    // Turning cancelOpensGate off keeps the worker held after Cancel, so it is still running when
    // the test tries to start the item again.
    running->cancelOpensGate = false;
    running->Close();
    ASSERT_TRUE(running->BeginUpdate(m_lan, false));
    ASSERT_TRUE(WaitForRuns(running, 1));
    running->Cancel();
    EXPECT_EQ(running->GetStatus(), kCancelled);
    // Even a forced update cannot restart a cancelled item whose worker has not reported; the
    // connection still counts one pending.
    EXPECT_FALSE(running->BeginUpdate(m_lan, true));
    EXPECT_EQ(m_lan.pending, 1);

    // The late result 23 is dropped: the status stays kCancelled and no attempt is counted, but
    // the pending count falls to 0.
    running->result = 23;
    running->Open();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(m_lan.pending, 0);
    EXPECT_EQ(running->GetStatus(), kCancelled);
    EXPECT_EQ(running->GetStatistics().attempts, 0u);
    running->result = 26;
    // Once the worker has reported, a forced update runs again.
    EXPECT_TRUE(running->BeginUpdate(m_lan, true));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(running->runs.load(), 2);
    EXPECT_EQ(running->GetStatus(), kUpToDate);
}

TEST_F(ItemUpdate, HoldsExpireOnlyForTheirStatuses)
{
    struct Case {
        int result;
        int minutesTooEarly;
        int minutesEnough;   // 0: never expires
    } cases[] = {{-13, 44, 45}, {-16, 9, 10}, {-18, 9, 10}, {-4, 60 * 24 * 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        ScriptedData* item = AddItem(L"held" + std::to_wstring(-c.result));
        item->result = c.result;
        ASSERT_TRUE(item->BeginUpdate(m_lan, false));
        ASSERT_TRUE(WaitForIdle());
        ASSERT_TRUE(item->IsOnHold());
        item->result = 26;
        const SYSTEMTIME start = m_services.now;

        m_services.AdvanceMinutes(c.minutesTooEarly);
        // Cleared first, so the next check shows that the refused update marks the item failed
        // again.
        m_lan.RemoveFailed(item);
        EXPECT_FALSE(item->BeginUpdate(m_lan, false));
        EXPECT_TRUE(m_lan.IsFailed(item));
        EXPECT_EQ(item->runs.load(), 1);

        if (c.minutesEnough) {
            // Time goes back to the start of the hold, so minutesEnough is counted from it and not
            // added to the early wait.
            m_services.now = start;
            m_services.AdvanceMinutes(c.minutesEnough);
            EXPECT_TRUE(item->BeginUpdate(m_lan, false));
            ASSERT_TRUE(WaitForIdle());
            EXPECT_FALSE(item->IsOnHold());
            EXPECT_EQ(item->GetStatus(), kUpToDate);
        } else {
            item->ClearHold();
            EXPECT_TRUE(item->BeginUpdate(m_lan, false));
            ASSERT_TRUE(WaitForIdle());
        }
        // Restored, so the next case starts from the same time.
        m_services.now = start;
    }
}

TEST_F(ItemUpdate, BindingDecidesWhichPassesReachTheItem)
{
    ScriptedData* item = AddItem(L"vpnonly");
    // "*vpn" accepts both VPN connections but not the LAN one, as the calls below show.
    item->GetBinding().pattern1 = L"*vpn";
    FakeConnection otherVpn{L"Home VPN", true};
    m_services.connections.push_back(&otherVpn);

    EXPECT_FALSE(item->BeginUpdate(m_lan, false));
    EXPECT_EQ(item->GetStatus(), kNotConnected);
    ASSERT_TRUE(item->BeginUpdate(m_vpn, false));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"10.8.0.2");
    // While the item is in use on Work VPN, another matching connection is refused, even forced.
    EXPECT_FALSE(item->BeginUpdate(otherVpn, true));   // bound to "Work VPN"

    // Release frees the item from m_vpn: it loses its connection in use and shows kNotConnected,
    // so another VPN can take it.
    item->Release(m_vpn);
    EXPECT_EQ(item->GetStatus(), kNotConnected);
    EXPECT_TRUE(item->GetConnectionInUse().empty());
    EXPECT_TRUE(item->BeginUpdate(otherVpn, false));
    ASSERT_TRUE(WaitForIdle());
}

TEST_F(ItemUpdate, IgnoredItemsAndExcludedAccountsAreNotUpdated)
{
    ScriptedData* item = AddItem(L"quiet");
    item->SetIgnored(true);
    EXPECT_FALSE(item->BeginUpdate(m_lan, false));
    EXPECT_EQ(item->GetStatus(), kIgnored);
    item->SetIgnored(false);
    m_account->SetIncluded(false);
    // An excluded account refuses even a forced update, and the item still shows kIgnored; no
    // worker ran and nothing was left pending.
    EXPECT_FALSE(item->BeginUpdate(m_lan, true));
    EXPECT_EQ(item->GetStatus(), kIgnored);
    EXPECT_EQ(item->runs.load(), 0);
    EXPECT_EQ(m_lan.pending, 0);
}

TEST_F(ItemUpdate, OfflinePassPublishesTheOfflineAddress)
{
    ScriptedData* item = AddItem(L"offline");
    item->GetAddressSettings().offlineAddress = L"192.0.2.1";
    item->GetAddressSettings().offlinePort = 8080;
    // Offline, the update publishes the offline address and port from the item's settings, shown
    // in the status text while it runs.
    m_lan.online = false;
    ASSERT_TRUE(item->BeginUpdate(m_lan, false));
    EXPECT_EQ(item->GetNewAddress(), L"192.0.2.1");
    EXPECT_EQ(item->GetPortText(), L"8080");
    EXPECT_EQ(item->GetStatusText(), L"Updating IP: 192.0.2.1");
    ASSERT_TRUE(WaitForIdle());
}

TEST_F(ItemUpdate, DeletingATreeWithARunningWorkerCancelsAndWaits)
{
    ScriptedData* running = AddItem(L"running");
    running->Close();
    ASSERT_TRUE(running->BeginUpdate(m_lan, false));
    ASSERT_TRUE(WaitForRuns(running, 1));
    std::unique_ptr<CItem> account = m_account->GetParent()->RemoveChild(m_account);
    account.reset();   // waits for the worker, which posts its result on the way out
    // The destroyed item has left the queue, so no worker is counted as running.
    EXPECT_EQ(m_services.queue.GetRunningCount(), 0u);
    // The late message of the deleted item is dropped, not delivered.
    ASSERT_TRUE(m_services.PumpUntil([&] { return m_services.dropped == 1; }));
}

TEST_F(ItemUpdate, AnExceptionInAWorkerFailsTheItemInsteadOfEndingTheProgram)
{
    struct Case {
        const wchar_t* name;
        ScriptedData::Failure failure;
        int status;   // a result posted before the exception stands
        DWORD error;
    } cases[] = {
        {L"before", ScriptedData::Failure::ThrowBeforePosting, kUpdateFailed, 1359},   // ERROR_INTERNAL_ERROR
        {L"after", ScriptedData::Failure::ThrowAfterPosting, kUpToDate, 0},
    };
    // ThrowBeforePosting fails the item with 1359 and marks it failed on the connection;
    // ThrowAfterPosting keeps the success it had already posted. Either way the first log line is
    // an error naming the item.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedData* item = AddItem(c.name);
        item->failure = c.failure;
        m_services.log.clear();
        ASSERT_TRUE(item->BeginUpdate(m_lan, false));
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(item->GetStatus(), c.status);
        EXPECT_EQ(item->GetUpdateError(), c.error);
        EXPECT_EQ(CRegistry::ReadNumber(KeyOf(item), L"LastError", 99), c.error);
        EXPECT_EQ(m_lan.IsFailed(item), c.status != kUpToDate);
        ASSERT_GE(m_services.log.size(), 2u);
        EXPECT_EQ(m_services.log[0].level, CItemServices::LogLevel::Error);
        EXPECT_EQ(m_services.log[0].text,
                  L"'host." + std::wstring(c.name) + L"': the update stopped on an unexpected error: scripted failure");
    }
    // Each worker answered once: no second result came for an item.
    EXPECT_EQ(m_lan.pending, 0);
    EXPECT_EQ(m_services.dropped, 0);
}

TEST_F(ItemUpdate, AResultThatCannotBePostedFailsTheItemAndFreesItsPlace)
{
    std::vector<ScriptedData*> items;
    for (int n = 1; n <= 6; ++n) {
        items.push_back(AddItem(L"item" + std::to_wstring(n)));
        items.back()->Close();
        ASSERT_TRUE(items.back()->BeginUpdate(m_lan, false));
    }
    // Five run and one waits, so the freed place can be seen.
    ASSERT_EQ(m_services.queue.GetQueuedCount(), 1u);

    // Every post now fails, so item1's result never reaches the test thread.
    m_services.failPosts = true;
    items[0]->Open();
    ASSERT_TRUE(WaitForRuns(items[0], 1));
    // The main thread's tick finds the lost result.
    ASSERT_TRUE(m_services.PumpUntil([&] {
        // Called inside the pump as the main thread's tick; it finishes item1 with kUpdateFailed
        // and ERROR_NOT_ENOUGH_QUOTA, marks it failed, logs an error and lets the waiting item
        // run.
        CData::FinishLostResults(m_services.queue);
        return !m_services.queue.IsRunning(items[0]);
    }));
    // Posting works again for the remaining items.
    m_services.failPosts = false;
    EXPECT_EQ(items[0]->GetStatus(), kUpdateFailed);
    EXPECT_EQ(items[0]->GetUpdateError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_EQ(CRegistry::ReadNumber(KeyOf(items[0]), L"LastError", 0), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_TRUE(m_lan.IsFailed(items[0]));
    ASSERT_FALSE(m_services.log.empty());
    EXPECT_EQ(m_services.log[0].level, CItemServices::LogLevel::Error);
    EXPECT_NE(m_services.log[0].text.find(L"'host.item1': the result of the update could not be passed on"),
              std::wstring::npos)
        << testing::PrintToString(m_services.log[0].text);
    // Its place went to the waiting item.
    EXPECT_TRUE(m_services.queue.IsRunning(items[5]));
    EXPECT_EQ(m_services.queue.GetRunningCount(), 5u);

    // A second look finds nothing more to finish.
    CData::FinishLostResults(m_services.queue);
    EXPECT_EQ(m_services.queue.GetRunningCount(), 5u);

    for (ScriptedData* item : items)
        item->Open();
    ASSERT_TRUE(WaitForIdle());
    // Starting at 1 skips the failed item1; the rest finish normally.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i]->GetStatus(), kUpToDate) << i;
    EXPECT_EQ(m_lan.pending, 0);
}

}  // namespace

// Twenty forced passes give the race between the worker and BeginUpdate many chances; forcing
// starts a worker on each pass, whatever the previous result was.
TEST_F(ItemUpdate, AWorkerThatEndsAtOnceKeepsItsResult)
{
    // The worker may finish before BeginUpdate returns: its error and status
    // must survive that.
    ScriptedData* item = AddItem(L"fast");
    item->result = kServerFailure;
    item->error = 12029;
    for (int pass = 0; pass < 20; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(item->BeginUpdate(m_lan, true));
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(item->GetStatus(), kServerFailure);
        EXPECT_EQ(item->GetUpdateError(), 12029u);
    }
}
