#include "app/UpdateCycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Quorvex.h"
#include "app/SoundEvents.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "detection/Connections.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/detection/TestConnectoid.h"
#include "core/resource.h"

using namespace tree_test;
using connection_test::TestConnectoid;

namespace {

namespace fs = std::filesystem;

class SoundTray : public CTrayIconView {
public:
    void PlaySoundEvent(const wchar_t* name, bool) override { sounds.push_back(name); }
    std::vector<std::wstring> sounds;
};

// Item services whose connections are the real collection.
class CycleServices : public FakeServices {
public:
    CItemConnection* FindConnection(std::wstring_view name) override
    {
        return set ? set->FindByName(name) : nullptr;
    }

    CConnections* set = nullptr;
};

class UpdateCycleTest : public testing::Test {
protected:
    void SetUp() override
    {
        Starts().Clear();
        auto tray = std::make_unique<SoundTray>();
        this->tray = tray.get();
        engine.SetTrayIcon(std::move(tray));
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        services.set = connections;
        engine.SetConnections(std::move(set));
        ASSERT_TRUE(engine.Initialize());
        CQxOptions& options = engine.GetOptions();
        options.enabled = 1;
        options.updateAgainFailure = 1;
        options.failureLimited = 1;
        options.failureAttempts = 3;
        options.failureDelay = 2;
        options.autoPopup = 0;
        connections->SetRetryOptions(true, 3, 2);

        CIdentity* identity = profile.GetCurrentIdentity();
        account = static_cast<TestAccount*>(
            identity->GetList(1)->AppendChild(std::make_unique<TestAccount>(identity->GetList(1), L"ns1")));
        engine.GetCycle().SetItemSource([identity] { return identity->GetDataItems(); });

        auto connection = std::make_unique<TestConnectoid>(L"LAN");
        lan = connection.get();
        connections->Add(std::move(connection));
        ASSERT_TRUE(lan->Create());
    }

    void TearDown() override
    {
        for (CData* item : profile.GetCurrentIdentity()->GetDataItems())
            static_cast<ScriptedData*>(item)->Open();
        services.PumpUntil([&] { return services.queue.GetRunningCount() == 0; });
    }

    ScriptedData* AddItem(const std::wstring& name, const std::wstring& binding = L"")
    {
        auto* item = static_cast<ScriptedData*>(account->AppendChild(std::make_unique<ScriptedData>(account, name)));
        item->GetBinding().pattern1 = binding;
        return item;
    }

    void Connect(const std::wstring& address)
    {
        lan->SetAddress(address);
        lan->HandleConnected();
    }

    bool WaitIdle()
    {
        return services.PumpUntil([&] { return connections->GetPendingCount() == 0; });
    }

    // Runs the one-second tick n times.
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Tick();
    }

    RegistryScope registry;
    CQuorvex engine;
    CycleServices services;
    CProfile profile{&services};
    TestAccount* account = nullptr;
    CConnections* connections = nullptr;
    TestConnectoid* lan = nullptr;
    SoundTray* tray = nullptr;
};

TEST_F(UpdateCycleTest, PassUpdatesTheBoundItemsAndWritesTheAddressFile)
{
    const fs::path file = fs::temp_directory_path() / (L"qx-cycle-" + std::to_wstring(GetCurrentProcessId()));
    engine.GetOptions().ipFileName = file.wstring();
    ScriptedData* bound = AddItem(L"bound", L"lan");
    ScriptedData* other = AddItem(L"other", L"Elsewhere");
    ScriptedData* any = AddItem(L"any");

    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(bound->GetLastUpdatedAddress(), L"81.2.3.4");
    EXPECT_EQ(any->GetLastUpdatedAddress(), L"81.2.3.4");
    EXPECT_EQ(other->runs.load(), 0);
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
    EXPECT_TRUE(lan->IsRetryTimerRunning());
    EXPECT_TRUE(engine.HasFailures());

    Tick(1);
    EXPECT_EQ(item->runs.load(), 1);   // the delay is 2 s
    Tick(1);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 2; }));
    EXPECT_EQ(lan->GetAttemptNumber(), 2);
    Tick(2);
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 3 && connections->GetPendingCount() == 0; }));
    // The third attempt was the last: no timer, the count starts again.
    EXPECT_FALSE(lan->IsRetryTimerRunning());
    EXPECT_EQ(lan->GetAttemptNumber(), 1);
    Tick(6);
    EXPECT_EQ(item->runs.load(), 3);
    EXPECT_EQ(tray->sounds.back(), CSoundEvents::kUpdateFailed);

    // A success removes the failure.
    item->result = item_rules::kUpToDate;
    EXPECT_FALSE(lan->StartUpdates());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(engine.HasFailures());
    EXPECT_EQ(connections->GetFailureCount(), 0);
}

TEST_F(UpdateCycleTest, RefusedUpdateHoldsTheItemWithoutRetries)
{
    ScriptedData* item = AddItem(L"refused");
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
    EXPECT_FALSE(engine.GetHoldTimer()->IsActive());
}

TEST_F(UpdateCycleTest, UserDisconnectionPublishesTheOfflineAddressFirst)
{
    engine.GetOptions().updateDisconnection = 1;
    ScriptedData* item = AddItem(L"host");
    item->GetAddressSettings().offlineAddress = L"1.1.1.1";
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.4");

    EXPECT_FALSE(lan->Disconnect(0));   // waits for the offline pass
    EXPECT_TRUE(lan->IsDisconnecting());
    ASSERT_TRUE(services.PumpUntil([&] { return !lan->IsConnected() && !lan->IsDisconnecting(); }));
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"1.1.1.1");
    EXPECT_FALSE(connections->IsAnyOnline());
}

TEST_F(UpdateCycleTest, AddressChangeWaitsForTheRunningPassAndStartsANewOne)
{
    ScriptedData* item = AddItem(L"host");
    Connect(L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    lan->SetAddress(L"81.2.3.5");
    lan->HandleAddressChanged();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->GetLastUpdatedAddress(), L"81.2.3.5");
    EXPECT_EQ(engine.GetCycle().GetFirstAddress(), L"81.2.3.5");
}

}  // namespace
