/*
 * Tests drive CConnections and its connectoids through a message-only window. A connectoid's Check
 * posts messages in the WM_APP range to that window, TakePosted drains them, and the test hands
 * them back through HandleMessage, which is where connection state actually changes. FakeEngine
 * records each action the connections trigger as a string in engine.calls, so tests compare call
 * order exactly. Other tests round-trip the connection list through the registry sandbox and
 * through an INI file, including entries of connection and gateway types this build cannot handle,
 * which must come back unchanged.
 */
#include "detection/Connections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Messages.h"
#include "config/IniFile.h"
#include "config/RegTree.h"
#include "config/Registry.h"
#include "detection/AdapterConnectoid.h"
#include "detection/Gateway.h"
#include "detection/GatewaySet.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/RegistrySandbox.h"

using namespace connection_test;

namespace {

// One drained window message, copied out so it can still be checked after the queue has been
// emptied.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ConnectionsTest : public testing::Test {
protected:
    // Declared before every other member, so it is constructed first and destroyed last, after
    // engine and connections.
    CRegistrySandbox m_registry{L"QuorvexConnTest"};

    void SetUp() override
    {
        // HWND_MESSAGE gives an invisible window of the built-in STATIC class that still receives
        // posted messages on this thread, which is all TakePosted needs.
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        connections = std::make_unique<CConnections>(engine);
        connections->SetWindow(window);
    }
    void TearDown() override
    {
        // Connections goes first, so it is destroyed while the window it was given through
        // SetWindow still exists.
        connections.reset();
        DestroyWindow(window);
    }

    // Ownership passes to connections; the returned pointer stays valid while the connectoid is in
    // the list, and tests also use it as the lParam identity of posted messages.
    TestConnectoid* AddTest(const std::wstring& name)
    {
        auto connection = std::make_unique<TestConnectoid>(name);
        TestConnectoid* added = connection.get();
        connections->Add(std::move(connection));
        EXPECT_TRUE(added->Create());
        return added;
    }

    // The connection messages posted so far.
    std::vector<Posted> TakePosted()
    {
        // PM_REMOVE with the WM_APP to WM_APP + 20 filter means each call returns only what was
        // posted since the previous call, and other messages stay queued.
        std::vector<Posted> posted;
        MSG msg;
        while (PeekMessageW(&msg, window, WM_APP, WM_APP + 20, PM_REMOVE))
            posted.push_back({msg.message, msg.wParam, msg.lParam});
        return posted;
    }

    FakeEngine engine;
    HWND window = nullptr;
    std::unique_ptr<CConnections> connections;
};

// Each change seen by Check posts exactly one message carrying the connectoid pointer, but
// IsConnected only changes once HandleMessage processes it.
TEST_F(ConnectionsTest, PollPostsOneMessagePerChangeAndOnlyValidAddressesCount)
{
    TestConnectoid* connection = AddTest(L"LAN");
    const LPARAM self = reinterpret_cast<LPARAM>(connection);

    connection->Check();   // nothing yet
    EXPECT_TRUE(TakePosted().empty());

    connection->systemAddress = L"81.2.3.4";
    connection->Check();
    auto posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, kMsgConnected);
    EXPECT_EQ(posted[0].lParam, self);
    // The fresh address is already stored when kMsgConnected is posted, before HandleMessage runs.
    EXPECT_EQ(connection->GetAddressCopy(), L"81.2.3.4");

    connections->HandleMessage(kMsgConnected, 0, self);
    ASSERT_TRUE(connection->IsConnected());
    connection->Check();   // same address: nothing
    EXPECT_TRUE(TakePosted().empty());

    connection->systemAddress = L"81.2.3.5";
    connection->Check();
    posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, kMsgAddressChanged);

    // Detection text that is no address counts as none: the connection went down,
    // and its stored address stays until the disconnection is handled.
    connection->systemAddress = L"<html>81.2.3.6";
    connection->Check();
    posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, kMsgDisconnected);
    EXPECT_EQ(connection->GetAddressCopy(), L"81.2.3.5");
    connections->HandleMessage(kMsgDisconnected, 0, self);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(connection->GetAddressCopy(), L"");
    EXPECT_FALSE(connections->IsAnyOnline());
}

// Both the global enabled option and a per-connection suspend silence Check, and a silenced check
// stores no address either.
TEST_F(ConnectionsTest, NothingIsPostedWhileMonitoringIsOffOrTheConnectionIsSuspended)
{
    TestConnectoid* connection = AddTest(L"LAN");
    connection->systemAddress = L"81.2.3.4";
    engine.options.enabled = 0;
    connection->Check();
    EXPECT_TRUE(TakePosted().empty());
    engine.options.enabled = 1;
    connection->Suspend(true);
    connection->Check();
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(connection->GetAddressCopy(), L"");
}

// A connection message naming a connectoid outside the list is consumed (true) without touching
// it; WM_APP + 1 is not one of its messages, so it returns false.
TEST_F(ConnectionsTest, MessagesForUnknownConnectionsAreDropped)
{
    TestConnectoid stranger(L"gone");
    EXPECT_TRUE(connections->HandleMessage(kMsgConnected, 0, reinterpret_cast<LPARAM>(&stranger)));
    EXPECT_FALSE(stranger.IsConnected());
    EXPECT_FALSE(connections->HandleMessage(WM_APP + 1, 0, 0));
}

// The first action fires only for the first connection, with its name and address, before the
// usual added, start and after sequence; the second connection gets just that sequence.
TEST_F(ConnectionsTest, FirstConnectionActionsRunOnceWithTheNewAddress)
{
    TestConnectoid* first = AddTest(L"A");
    TestConnectoid* second = AddTest(L"B");
    first->SetAddress(L"81.2.3.4");
    first->HandleConnected();
    second->SetAddress(L"82.2.3.4");
    second->HandleConnected();
    const std::vector<std::wstring> expected = {L"first A 81.2.3.4", L"added A", L"start A", L"after",
                                                L"added B", L"start B", L"after"};
    EXPECT_EQ(engine.calls, expected);
    EXPECT_EQ(connections->GetConnected().size(), 2u);
    const std::vector<std::wstring> addresses = {L"81.2.3.4", L"82.2.3.4"};
    // Online addresses come back in the order the connections were added.
    EXPECT_EQ(connections->GetOnlineAddresses(), addresses);
}

// Both connections are up before engine.calls is cleared, so only the disconnection steps are
// compared.
TEST_F(ConnectionsTest, WhenOneOfTwoGoesDownTheOtherPassesAgainAndTheLastStepsWait)
{
    TestConnectoid* first = AddTest(L"A");
    TestConnectoid* second = AddTest(L"B");
    first->SetAddress(L"81.2.3.4");
    first->HandleConnected();
    second->SetAddress(L"82.2.3.4");
    second->HandleConnected();
    engine.calls.clear();

    first->HandleDisconnected();
    // A's drop releases and removes A, then announces B again with a balloon and a new start pass;
    // "last" is absent because B is still up.
    std::vector<std::wstring> expected = {L"release A", L"removed A", L"balloon B", L"start B", L"after",
                                          L"after"};
    EXPECT_EQ(engine.calls, expected);
    engine.calls.clear();
    second->HandleDisconnected();
    // With no connection left, "last" runs between the removal and the final after.
    expected = {L"release B", L"removed B", L"last", L"after"};
    EXPECT_EQ(engine.calls, expected);
}

// Each loop pass adds its own connectoid (A, then B), so the two cases do not share connection
// state.
TEST_F(ConnectionsTest, LineBackBeforeItsDropIsHandledIsPublishedOfflineFirst)
{
    engine.options.updateDisconnection = 1;
    for (bool lineBack : {false, true}) {
        SCOPED_TRACE(lineBack ? "line back" : "line down");
        TestConnectoid* line = AddTest(lineBack ? L"B" : L"A");
        line->SetAddress(L"81.2.3.4");
        line->HandleConnected();
        engine.calls.clear();
        std::vector<bool> passesOnline;
        // Records, for every start pass, whether the connection counted as online when the pass
        // ran.
        engine.startResult = [&](CConnectoid& connection) {
            passesOnline.push_back(connection.IsOnline());
            return 1;
        };
        // The drop was posted; the line is up again when it is handled.
        line->systemAddress = lineBack ? L"81.2.3.9" : L"";
        line->HandleDisconnected();
        // The hook captures the loop-local passesOnline by reference, so it must be cleared before
        // that vector goes out of scope.
        engine.startResult = nullptr;
        // Line back: exactly one start pass runs with the connection offline, and the
        // disconnection is held open, so B is never released.
        if (lineBack) {
            EXPECT_EQ(passesOnline, std::vector<bool>{false}) << "one offline pass";
            EXPECT_TRUE(line->IsDisconnecting()) << "the disconnection waits for it";
            EXPECT_TRUE(std::find(engine.calls.begin(), engine.calls.end(), L"release B") == engine.calls.end());
        } else {
            EXPECT_TRUE(passesOnline.empty()) << "a line that is down cannot be told";
            EXPECT_FALSE(line->IsConnected());
        }
    }
}

// A saved adapter must read back with all its settings even when a later save died midway and a
// stray key sits past a missing index.
TEST_F(ConnectionsTest, SavedListSurvivesAnInterruptedSaveAndStopsAtTheFirstGap)
{
    auto adapter = std::make_unique<CAdapterConnectoid>(L"{GUID-1}", L"00-11-22-33-44-55", 1);
    adapter->SetAcceptPrivate(true);
    adapter->SetExclusions(L"81.*.*.*");
    connections->Add(std::move(adapter));
    ASSERT_TRUE(connections->GetAt(0)->Create());
    ASSERT_TRUE(connections->SaveToRegistry());

    // A later save that dies half-way leaves its temporary key behind.
    CRegistry::WriteNumber(L"Connections.new\\1", L"Type", 2);
    CRegistry::WriteNumber(L"Connections\\3", L"Type", 2);   // after a gap: ignored

    CConnections loaded(engine);
    loaded.LoadFromRegistry();
    // Loading stops at the first missing index, so Connections\3 is not read; the leftover
    // Connections.new key is gone after the load.
    ASSERT_EQ(loaded.GetCount(), 1u);
    auto* read = static_cast<CAdapterConnectoid*>(loaded.GetAt(0));
    EXPECT_EQ(read->GetInstanceId(), L"{GUID-1}");
    EXPECT_EQ(read->GetMacAddress(), L"00-11-22-33-44-55");
    EXPECT_EQ(read->GetIndex(), 1);
    EXPECT_TRUE(read->IsAcceptingPrivate());
    EXPECT_EQ(read->GetExclusions(), L"81.*.*.*");
    EXPECT_FALSE(CRegistry::SubKeyExists(L"", L"Connections.new"));
}

// File export writes the MAC address and type 2 but no NetCfgInstanceId, so the default "none"
// comes back.
TEST_F(ConnectionsTest, ConfigurationFileLeavesOutTheInstanceAndSkipsKnownConnections)
{
    auto adapter = std::make_unique<CAdapterConnectoid>(L"{GUID-1}", L"00-11-22-33-44-55", 0);
    connections->Add(std::move(adapter));
    ASSERT_TRUE(connections->GetAt(0)->Create());
    CIniFile file;
    connections->SaveToFile(file);
    EXPECT_EQ(file.GetString(L"Connections\\1", L"MACAddress", L""), L"00-11-22-33-44-55");
    EXPECT_EQ(file.GetString(L"Connections\\1", L"NetCfgInstanceId", L"none"), L"none");
    EXPECT_EQ(file.GetInteger(L"Connections\\1", L"Type", 0), 2);

    // Importing the same adapter again adds nothing; a second adapter is appended.
    file.SetInteger(L"Connections\\2", L"Type", 2);
    file.SetString(L"Connections\\2", L"MACAddress", L"00-11-22-33-44-66");
    // Section 1 matches the adapter already in the list and is skipped; section 2 is new and is
    // appended as entry 1.
    connections->LoadFromFile(file);
    ASSERT_EQ(connections->GetCount(), 2u);
    EXPECT_EQ(static_cast<CAdapterConnectoid*>(connections->GetAt(1))->GetMacAddress(), L"00-11-22-33-44-66");
}

TEST_F(ConnectionsTest, AdapterSettingsAreNormalisedWhenApplied)
{
    auto adapter = std::make_unique<CAdapterConnectoid>(L"", L"00-11-22-33-44-55", 0);
    CAdapterConnectoid* raw = adapter.get();
    // A delay of 0 with checking switched on; the exclusion range still has blanks around its
    // dash.
    raw->SetCheck(true, 0);
    raw->SetExclusions(L"82.1.1.1 - 82.1.1.9");
    connections->Add(std::move(adapter));
    ASSERT_TRUE(raw->Create());
    // 0 means: no periodic check, 600 seconds.
    EXPECT_FALSE(raw->IsCheckingChanges());
    EXPECT_EQ(raw->GetCheckDelay(), 600u);
    // Exclusions are normalised the same way NormalizeExclusions does, dropping the blanks around
    // the dash.
    EXPECT_EQ(raw->GetExclusions(), L"82.1.1.1-82.1.1.9");
    // Without gateways on private devices the interval stays at least 600 s.
    raw->SetCheck(true, 60);
    raw->ApplySettings();
    EXPECT_EQ(raw->GetCheckDelay(), 600u);
    // No adapter of that MAC: absent, never connected.
    EXPECT_FALSE(raw->IsPresent());
    std::wstring address;
    EXPECT_FALSE(raw->GetAddress(address));
}

// The gateway period must equal seconds times 1000 with nothing cut off: 25 days is 2,160,000 s,
// i.e. 2,160,000,000 ms, already past the signed 32-bit maximum, and 0xFFFFFFFF s gives
// 4,294,967,295,000 ms.
TEST_F(ConnectionsTest, LongCheckIntervalsReachTheGatewaysWhole)
{
    using std::chrono::milliseconds;
    auto adapter = std::make_unique<CAdapterConnectoid>(L"", L"00-11-22-33-44-55", 0);
    CAdapterConnectoid* raw = adapter.get();
    connections->Add(std::move(adapter));
    ASSERT_TRUE(raw->Create());
    const struct {
        const char* what;
        unsigned seconds;
        milliseconds period;
    } cases[] = {
        {"ten minutes", 600, milliseconds(600'000)},
        {"25 days", 25 * 86400, milliseconds(2'160'000'000)},
        {"100 days, the most the settings page offers", 100 * 86400, milliseconds(8'640'000'000)},
        {"the largest stored value", 0xFFFFFFFFu, milliseconds(4'294'967'295'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        raw->SetCheck(true, c.seconds);
        raw->ApplySettings();
        EXPECT_EQ(raw->GetGateways().GetPeriod().count(), c.period.count());
    }
}

// ---- Connections and gateways this build cannot handle ----

// Closes, and counts, the message boxes the test's thread shows while it lives.
class BoxWatcher {
public:
    // m_threadId is declared before m_thread, so the worker starts only after the id of the test's
    // thread has been stored.
    BoxWatcher() : m_threadId(GetCurrentThreadId()), m_thread([this] { Run(); }) {}
    ~BoxWatcher()
    {
        // Run checks m_stop every 20 ms, so join waits at most about one sleep.
        m_stop = true;
        m_thread.join();
    }
    size_t GetCount() const { return m_seen.size(); }

private:
    // Stops the enumeration (FALSE) at the first visible window whose class is the standard dialog
    // class "#32770"; 16 characters are enough for that name.
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    void Run()
    {
        while (!m_stop) {
            HWND box = nullptr;
            EnumThreadWindows(m_threadId, FindBox, reinterpret_cast<LPARAM>(&box));
            // insert().second makes each box count and get clicked once, even if it stays visible
            // across several polls.
            if (box && m_seen.insert(box).second)
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    DWORD m_threadId;
    std::set<HWND> m_seen;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Every section of the file, in order, as text.
std::wstring Dump(const CIniFile& file)
{
    // Sections and entries are appended in file order, so two dumps match only when both content
    // and order agree.
    std::wstring text;
    for (const auto& section : file.GetSections()) {
        text += L"[" + section->GetName() + L"]\n";
        for (const CIniSection::Entry& entry : section->GetEntries())
            text += entry.key + L"=" + entry.value + L"\n";
    }
    return text;
}

// Two connections of kinds no build knows (types 41 and 42, as a later
// version may add), and an adapter whose first gateway is of a kind no
// build knows (type 9): this build keeps what it cannot handle.
class KeptConnectionsTest : public ConnectionsTest {
protected:
    static constexpr int kUnknownGateway = 9;
    static constexpr int kUnknownConnection = 41;
    static constexpr int kOtherUnknownConnection = 42;

    // Writes three entries: an unknown type with a nested Schedule subkey, an adapter whose
    // gateway 1 is unknown and gateway 2 is a known adapter gateway, and a second unknown type. It
    // snapshots the unknown subtrees before any load, so later checks compare against exactly what
    // was written.
    void SetUp() override
    {
        ConnectionsTest::SetUp();
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\1", L"Type", kUnknownConnection));
        ASSERT_TRUE(CRegistry::WriteString(L"Connections\\1", L"Name", L"Home DSL"));
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\1", L"RedialAttempts", 3));
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\1\\Schedule\\Monday", L"Start", 480));
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\2", L"Type", CConnectoid::kAdapter));
        ASSERT_TRUE(CRegistry::WriteString(L"Connections\\2", L"MACAddress", L"00-11-22-33-44-55"));
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\2\\Gateways\\1", L"Type", kUnknownGateway));
        ASSERT_TRUE(CRegistry::WriteString(L"Connections\\2\\Gateways\\1", L"Device", L"192.168.1.1"));
        ASSERT_TRUE(CRegistry::WriteString(L"Connections\\2\\Gateways\\1", L"Page", L"/status.htm"));
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\2\\Gateways\\2", L"Type", CGateway::kAdapter));
        ASSERT_TRUE(CRegistry::WriteNumber(L"Connections\\3", L"Type", kOtherUnknownConnection));
        ASSERT_TRUE(CRegistry::WriteString(L"Connections\\3", L"Name", L"MSN"));
        for (const wchar_t* key : kKeptKeys)
            kept.push_back(CRegTree::Read(key));
    }

    // The stored entries that must come back unchanged from every save.
    void ExpectKeptUnchanged()
    {
        // Each kept subtree must equal its snapshot as a whole, and the adapter and its known
        // gateway must still sit at index 2 and gateway index 2 with their types.
        for (size_t i = 0; i < std::size(kKeptKeys); ++i) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(kKeptKeys[i])));
            const std::unique_ptr<CRegTree> saved = CRegTree::Read(kKeptKeys[i]);
            ASSERT_NE(saved, nullptr);
            EXPECT_TRUE(*saved == *kept[i]);
        }
        EXPECT_EQ(CRegistry::ReadNumber(L"Connections\\2", L"Type", 0), static_cast<DWORD>(CConnectoid::kAdapter));
        EXPECT_EQ(CRegistry::ReadNumber(L"Connections\\2\\Gateways\\2", L"Type", 0),
                  static_cast<DWORD>(CGateway::kAdapter));
    }

    // Order matches kept, which SetUp fills in this same order.
    static constexpr const wchar_t* kKeptKeys[] = {L"Connections\\1", L"Connections\\2\\Gateways\\1",
                                                   L"Connections\\3"};
    std::vector<std::unique_ptr<CRegTree>> kept;
};

// Loading keeps only the adapter with its one known gateway in the list; the unknown entries are
// held aside without a message box.
TEST_F(KeptConnectionsTest, SaveWritesThemBackInTheirPlacesWithoutAMessage)
{
    BoxWatcher boxes;
    connections->LoadFromRegistry();
    EXPECT_EQ(boxes.GetCount(), 0u) << "nothing ran out of memory";
    ASSERT_EQ(connections->GetCount(), 1u);
    auto* adapter = static_cast<CAdapterConnectoid*>(connections->GetAt(0));
    EXPECT_EQ(adapter->GetMacAddress(), L"00-11-22-33-44-55");
    ASSERT_EQ(adapter->GetGateways().GetGateways().size(), 1u);
    EXPECT_EQ(adapter->GetGateways().GetGateways()[0]->GetType(), CGateway::kAdapter);

    ASSERT_TRUE(connections->SaveToRegistry());
    ExpectKeptUnchanged();
    // The save writes the unknown entries back at indices 1 and 3 and creates no fourth entry.
    EXPECT_FALSE(CRegistry::SubKeyExists(L"Connections", L"4"));
}

// Export carries the unknown entries with every value, nested Schedule section and gateway page
// included.
TEST_F(KeptConnectionsTest, ExportAndImportKeepThemAsTheyCame)
{
    connections->LoadFromRegistry();
    CIniFile exported;
    connections->SaveToFile(exported);
    EXPECT_EQ(exported.GetString(L"Connections\\1", L"Name", L""), L"Home DSL");
    EXPECT_EQ(exported.GetInteger(L"Connections\\1\\Schedule\\Monday", L"Start", 0), 480);
    EXPECT_EQ(exported.GetInteger(L"Connections\\2\\Gateways\\1", L"Type", 0), kUnknownGateway);
    EXPECT_EQ(exported.GetString(L"Connections\\2\\Gateways\\1", L"Page", L""), L"/status.htm");
    EXPECT_EQ(exported.GetInteger(L"Connections\\3", L"Type", 0), kOtherUnknownConnection);

    // Importing the same connections again adds nothing, and its save keeps
    // what the registry held.
    connections->LoadFromFile(exported);
    EXPECT_EQ(connections->GetCount(), 1u);
    ExpectKeptUnchanged();
    CIniFile again;
    connections->SaveToFile(again);
    EXPECT_EQ(Dump(again), Dump(exported));

    // Imported where nothing is configured, they are exported again unchanged.
    m_registry.Clear();
    CConnections fresh(engine);
    fresh.LoadFromFile(exported);
    EXPECT_EQ(fresh.GetCount(), 1u);
    CIniFile third;
    fresh.SaveToFile(third);
    EXPECT_EQ(Dump(third), Dump(exported));
}

}  // namespace
