// The dial-up kinds against the simulated remote access service, which
// this test drives through its registry key as another process would.

#include "detection/DialupConnectoid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "config/Registry.h"
#include "config/Section.h"
#include "core/Messages.h"
#include "detection/AolConnectoid.h"
#include "detection/ConnectionWindows.h"
#include "detection/ConnectoidFactory.h"
#include "detection/Connections.h"
#include "detection/RRasConnectoid.h"
#include "detection/SimulatedDialupApi.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/RegistrySandbox.h"

using namespace connection_test;

namespace {

using dialup_rules::Encode;

// Records every countdown and warning that the connection code asks for. It never opens a
// properties dialog. Through proceed, a test decides whether countdowns run to their end.
class FakeWindows : public CConnectionWindows {
public:
    bool EditProperties(CConnectoid&, HWND) override { return false; }
    // The countdown is recorded before its outcome is decided, so cancelled countdowns are counted
    // too. The result is true only when proceed is set and the stop callback reports false. No
    // time passes here, so a 10-second countdown costs the tests nothing.
    bool RunCountdown(Countdown kind, const std::wstring& name, int seconds, const std::function<bool()>& stop) override
    {
        countdowns.push_back({kind, name, seconds});
        return proceed && !stop();
    }
    void ShowWarning(unsigned textId) override { warnings.push_back(textId); }

    struct Shown {
        Countdown kind;
        std::wstring name;
        int seconds;
    };
    std::vector<Shown> countdowns;
    std::vector<unsigned> warnings;
    // Setting this to false makes every later countdown report a cancellation, which the redial
    // test uses to end the retries.
    bool proceed = true;
};

class DialupTest : public testing::Test {
protected:
    CRegistrySandbox m_registry{L"QuorvexDialupTest"};
    // The key carries the process id, so concurrent test processes each drive their own simulated
    // service. SetUp and TearDown delete its whole tree, so every test starts with an empty
    // phonebook.
    const std::wstring m_key = L"Software\\QuorvexDialupSim" + std::to_wstring(GetCurrentProcessId());

    // The key is cleared and the simulated API installed before the collection is built, so every
    // connectoid a test creates sees only the entries that test writes. The window and the fake
    // dialogs are handed to the collection before any test adds a connection.
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        CDialupApi::SetForTest(std::make_unique<CSimulatedDialupApi>(m_key));
        // HWND_MESSAGE makes a message-only window. Messages posted to it stay queued until
        // DispatchPosted removes them.
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        connections = std::make_unique<CConnections>(engine);
        connections->SetWindow(window);
        connections->SetWindows(&windows);
    }
    // The collection is destroyed first, before its window goes away and before the simulated API
    // is removed, so no connection outlives what it was created against.
    void TearDown() override
    {
        connections.reset();
        DestroyWindow(window);
        CDialupApi::SetForTest(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
    }

    std::wstring EntryKey(const std::wstring& entry) const { return m_key + L"\\Entries\\" + entry; }
    void SetText(const std::wstring& key, const wchar_t* name, const std::wstring& text)
    {
        // The byte count includes the terminating null that REG_SZ data carries; "Home" takes 5
        // wide characters, that is 10 bytes.
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void SetNumber(const std::wstring& key, const wchar_t* name, DWORD value)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof value);
    }
    // The status of RegGetValueW is ignored and value starts at 0, so a counter the simulation
    // never wrote, or one of another type, reads as zero.
    DWORD GetNumber(const std::wstring& key, const wchar_t* name)
    {
        DWORD value = 0, size = sizeof value;
        RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size);
        return value;
    }
    // A phonebook entry whose dials bring up address (or fail with error).
    void AddEntry(const std::wstring& entry, const std::wstring& address, DWORD error = 0,
                  const std::wstring& type = L"modem")
    {
        // The tests below rely on these values: DeviceName appears in GetDescription, a DeviceType
        // of "VPN" makes IsVpn true, and DialError decides whether a dial fails.
        SetText(EntryKey(entry), L"DeviceName", L"Modem of " + entry);
        SetText(EntryKey(entry), L"DeviceType", type);
        SetText(EntryKey(entry), L"DialAddress", address);
        SetNumber(EntryKey(entry), L"DialError", error);
    }
    // The line comes up or drops without Quorvex.
    void SetLine(const std::wstring& entry, bool up, const std::wstring& address = {})
    {
        // Both values are written, so the drop test can report a line that went down and the AOL
        // test can present a line that is up with its own address.
        SetNumber(EntryKey(entry), L"Connected", up ? 1 : 0);
        SetText(EntryKey(entry), L"Address", address);
    }

    // The settings and schedule are set before the connection is added and created. The returned
    // pointer stays valid because the collection owns the object until TearDown resets it. EXPECT
    // is used rather than ASSERT because an ASSERT cannot return from a function that returns a
    // value.
    CDialupConnectoid* AddDialup(const std::wstring& entry, const CDialupConnectoid::Settings& settings = {},
                                 std::vector<std::uint32_t> schedule = {})
    {
        auto connection = std::make_unique<CDialupConnectoid>(entry);
        CDialupConnectoid* added = connection.get();
        added->GetSettings() = settings;
        added->SetSchedule(std::move(schedule));
        connections->Add(std::move(connection));
        EXPECT_TRUE(added->Create());
        return added;
    }

    // One engine timer tick per simulated second; with a 5-second drop delay, Tick(5) brings the
    // next check due.
    void Tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            engine.timers.Tick();
    }
    // Hands the posted connection messages to the collection.
    int DispatchPosted()
    {
        int count = 0;
        MSG msg;
        // Only messages from WM_APP to WM_APP+20 on the fixture's window are taken. Each one goes
        // to HandleMessage in arrival order, and the returned count tells whether a drop check
        // posted anything.
        while (PeekMessageW(&msg, window, WM_APP, WM_APP + 20, PM_REMOVE)) {
            connections->HandleMessage(msg.message, msg.wParam, msg.lParam);
            ++count;
        }
        return count;
    }
    // Only an exact whole-line match counts; a message that merely contains the text is not found.
    bool Logged(const std::wstring& text) const
    {
        for (const std::wstring& line : engine.log) {
            if (line == text)
                return true;
        }
        return false;
    }

    FakeEngine engine;
    FakeWindows windows;
    HWND window = nullptr;
    // Declared after engine, so the collection, which SetUp builds on engine, is destroyed before
    // it.
    std::unique_ptr<CConnections> connections;
};

TEST_F(DialupTest, PhonebookEntriesAreListedAndLocated)
{
    AddEntry(L"Home", L"81.2.3.4");
    AddEntry(L"Office VPN", L"81.2.3.5", 0, L"VPN");

    std::vector<std::unique_ptr<CConnectoid>> found;
    // The test expects both entries, in the order Home, then Office VPN.
    CDialupConnectoid::EnumerateEntries(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetName(), L"Home");
    EXPECT_EQ(found[1]->GetName(), L"Office VPN");
    EXPECT_EQ(found[0]->GetType(), CConnectoid::kDialup);

    CDialupConnectoid* home = AddDialup(L"Home");
    // The lower-case name still finds "Office VPN", and the device type "VPN" makes it a VPN.
    CDialupConnectoid* vpn = AddDialup(L"office vpn");
    // A name missing from the phonebook still creates a connection, but one that is not present.
    CDialupConnectoid* gone = AddDialup(L"Deleted entry");
    EXPECT_TRUE(home->IsPresent());
    EXPECT_FALSE(home->IsVpn());
    EXPECT_EQ(home->GetDescription(), L"Home\nModem of Home");
    EXPECT_TRUE(vpn->IsVpn()) << "the device type is compared ignoring case";
    EXPECT_FALSE(gone->IsPresent());

    // The simulated service says once that it is in use.
    int announcements = 0;
    // Three connections were created and the phonebook was enumerated, yet the notice about the
    // simulated service must appear in exactly one log line.
    for (const std::wstring& line : engine.log)
        announcements += line.find(L"simulated") != std::wstring::npos;
    EXPECT_EQ(announcements, 1);

    // Each of these type numbers gives back a connection that reports that same type.
    for (int type : {1, 3, 257, 513})
        EXPECT_EQ(CreateConnectoid(type)->GetType(), type);
}

TEST_F(DialupTest, DialsAndHangsUpItsOwnLine)
{
    AddEntry(L"Home", L"81.2.3.4");
    CDialupConnectoid* home = AddDialup(L"Home");

    ASSERT_TRUE(home->OnConnected(0));
    EXPECT_TRUE(home->IsConnected());
    EXPECT_TRUE(home->IsDialed());
    EXPECT_EQ(home->GetAddressCopy(), L"81.2.3.4");
    EXPECT_TRUE(Logged(L"Dialing 'Home', attempt #1..."));
    EXPECT_EQ(engine.calls, (std::vector<std::wstring>{L"first Home 81.2.3.4", L"added Home"}));

    std::wstring user;
    ASSERT_TRUE(home->GetUserName(user));
    // With no UserName value in the entry, the name returned is still not empty. Once the entry
    // has one, that value is returned instead.
    EXPECT_FALSE(user.empty()) << "the Windows user name when the entry has none";
    SetText(EntryKey(L"Home"), L"UserName", L"dialer");
    ASSERT_TRUE(home->GetUserName(user));
    EXPECT_EQ(user, L"dialer");

    // One hang-up is counted and the simulated line is cleared. The empty countdown list shows
    // that a disconnection by the user starts no redial.
    EXPECT_TRUE(home->Disconnect(0));
    EXPECT_FALSE(home->IsConnected());
    EXPECT_FALSE(home->IsDialed());
    EXPECT_EQ(home->GetAddressCopy(), L"");
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"HangUps"), 1u);
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"Connected"), 0u);
    EXPECT_TRUE(Logged(L"Hanging-up 'Home'..."));
    EXPECT_TRUE(windows.countdowns.empty()) << "a user disconnection does not redial";
}

TEST_F(DialupTest, LineUpWithoutAddressIsHungUpAndCountsAsFailed)
{
    AddEntry(L"Home", L"");   // connects, but no IP projection
    CDialupConnectoid* home = AddDialup(L"Home");
    // A line that comes up without an address is hung up at once (HangUps is 1) and reported as a
    // failure. Because reason 0 is the user's dial, no retry is armed.
    EXPECT_FALSE(home->OnConnected(0));
    EXPECT_FALSE(home->IsConnected());
    EXPECT_FALSE(home->IsDialed());
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"HangUps"), 1u);
    EXPECT_FALSE(home->GetRedialTimer()->IsActive()) << "the user's dial is not retried";
}

TEST_F(DialupTest, FailedAutomaticDialsAreRetriedUpToTheLimit)
{
    AddEntry(L"Home", L"81.2.3.4", 678);   // no answer
    CDialupConnectoid::Settings settings;
    settings.redialDelay = 2;
    settings.redialAttempts = 3;
    CDialupConnectoid* home = AddDialup(L"Home", settings);

    // Reason 1 is an automatic dial. With a delay of 2 and 3 attempts, dial 1 fails and arms the
    // timer. Within the 30 ticks, dials 2 and 3 each follow a countdown; after the third failure
    // the limit stops the retries. That gives 3 dials and 2 countdowns.
    EXPECT_FALSE(home->OnConnected(1));
    EXPECT_TRUE(home->GetRedialTimer()->IsActive());
    Tick(30);
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"Dials"), 3u) << "three dials in all";
    EXPECT_FALSE(home->GetRedialTimer()->IsActive());
    EXPECT_FALSE(home->IsConnected());
    EXPECT_TRUE(Logged(L"Dialing 'Home', attempt #3..."));
    ASSERT_EQ(windows.countdowns.size(), 2u);
    EXPECT_EQ(windows.countdowns[0].kind, CConnectionWindows::Countdown::Redial);
    EXPECT_EQ(windows.countdowns[0].seconds, 10) << "RedialCountdown default";

    // Unlimited: still retrying; a line that answers ends the retries.
    home->GetSettings().redialLimited = false;
    // Without a limit, this is dial 4, and the 6 ticks at a delay of 2 bring dials 5, 6 and 7.
    // Clearing DialError lets dial 8 succeed after 2 more ticks. The attempt count then starts
    // again at 1.
    EXPECT_FALSE(home->OnConnected(1));
    Tick(6);
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"Dials"), 7u);
    SetNumber(EntryKey(L"Home"), L"DialError", 0);
    Tick(2);
    EXPECT_TRUE(home->IsConnected());
    EXPECT_FALSE(home->GetRedialTimer()->IsActive());
    EXPECT_EQ(home->GetDialAttempt(), 1);
    EXPECT_EQ(engine.calls.back(), L"after") << "the updates ran";

    // A cancelled redial countdown stops the retries.
    home->Disconnect(0);
    SetNumber(EntryKey(L"Home"), L"DialError", 678);
    windows.proceed = false;
    EXPECT_FALSE(home->OnConnected(1));
    Tick(12);
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"Dials"), 9u);
    EXPECT_FALSE(home->GetRedialTimer()->IsActive());
}

TEST_F(DialupTest, DroppedLineIsDetectedAndRedialledAfterTheCountdown)
{
    AddEntry(L"Home", L"81.2.3.4");
    CDialupConnectoid::Settings settings;
    settings.checkDrop = true;
    settings.checkDropDelay = 5;
    settings.reconnectDrop = true;
    CDialupConnectoid* home = AddDialup(L"Home", settings);
    bool lineWorks = true;
    std::wstring testedFrom;
    home->SetLineTest([&](const std::wstring& address) {
        testedFrom = address;
        return lineWorks;
    });
    EXPECT_FALSE(home->GetDropTimer()->IsActive()) << "only while connected";
    ASSERT_TRUE(home->OnConnected(0));
    EXPECT_TRUE(home->GetDropTimer()->IsActive());

    // JoinDropCheck is called before testedFrom or the queue is read, so the check has finished.
    // The line test is given the connection's own address.
    Tick(5);
    home->JoinDropCheck();
    EXPECT_EQ(testedFrom, L"81.2.3.4");
    EXPECT_EQ(DispatchPosted(), 0) << "a working line posts nothing";

    // The failing check posts one message. Handling it logs the drop, shows a redial countdown and
    // dials again. DialError is still 0, so dial 2 brings the line back up with the same address.
    lineWorks = false;
    SetLine(L"Home", false);
    Tick(5);
    home->JoinDropCheck();
    EXPECT_EQ(DispatchPosted(), 1);
    EXPECT_TRUE(Logged(L"'Home': dropped connection detected."));
    ASSERT_EQ(windows.countdowns.size(), 1u);
    EXPECT_EQ(windows.countdowns[0].kind, CConnectionWindows::Countdown::Redial);
    EXPECT_TRUE(home->IsConnected()) << "redialled";
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"Dials"), 2u);
    EXPECT_EQ(home->GetAddressCopy(), L"81.2.3.4");

    // Off: a zero delay switches the check off.
    home->GetSettings().checkDropDelay = 0;
    home->ApplySettings();
    EXPECT_FALSE(home->GetSettings().checkDrop);
    EXPECT_EQ(home->GetSettings().checkDropDelay, 600u);
    EXPECT_FALSE(home->GetDropTimer()->IsActive());
}

TEST_F(DialupTest, ScheduleConnectsAndHangsUpOncePerMinute)
{
    AddEntry(L"Home", L"81.2.3.4");
    CDialupConnectoid::Settings settings;
    settings.autoConnect = true;
    CDialupConnectoid* home =
        AddDialup(L"Home", settings, {Encode({17, 30, false}), Encode({8, 0, true})});
    SYSTEMTIME now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = 14;
    // The clock is injected, so the test sets the local minute that the schedule timer sees.
    home->SetClock([&] { return now; });
    ASSERT_TRUE(home->GetScheduleTimer()->IsActive());

    // 07:59 has no entry, so 20 ticks leave the line down.
    now.wHour = 7;
    now.wMinute = 59;
    Tick(20);
    EXPECT_FALSE(home->IsConnected());

    now.wHour = 8;
    now.wMinute = 0;
    Tick(20);
    EXPECT_TRUE(home->IsConnected());
    EXPECT_TRUE(Logged(L"'Home': connected automatically by scheduler..."));
    // 40 more ticks in the 08:00 minute dial nothing, because a connect entry does nothing on a
    // line that is up.
    Tick(40);
    EXPECT_EQ(GetNumber(EntryKey(L"Home"), L"Dials"), 1u) << "a connected line is not dialled again";

    // The 17:30 entry hangs up after one HangUp countdown of 10 seconds and logs it.
    now.wHour = 17;
    now.wMinute = 30;
    Tick(20);
    EXPECT_FALSE(home->IsConnected());
    EXPECT_TRUE(Logged(L"'Home': disconnected automatically by scheduler..."));
    ASSERT_EQ(windows.countdowns.size(), 1u);
    EXPECT_EQ(windows.countdowns[0].kind, CConnectionWindows::Countdown::HangUp);
    EXPECT_EQ(windows.countdowns[0].seconds, 10);

    // Connected again by hand in the same minute: the schedule leaves it.
    ASSERT_TRUE(home->OnConnected(0));
    // That minute's action has already run, so the hang-up is not repeated within the same minute,
    // and the countdown count stays at 1.
    Tick(40);
    EXPECT_TRUE(home->IsConnected());
    EXPECT_EQ(windows.countdowns.size(), 1u);

    // An empty schedule switches it off.
    home->SetSchedule({});
    // Applying an empty schedule clears autoConnect and stops the schedule timer.
    home->ApplySettings();
    EXPECT_FALSE(home->GetSettings().autoConnect);
    EXPECT_FALSE(home->GetScheduleTimer()->IsActive());
}

TEST_F(DialupTest, SettingsAndScheduleSurviveRegistryAndFile)
{
    CDialupConnectoid original(L"Home");
    // The expectations below fix part of this order: the one false is redialLimited, and 120, 7
    // and 3600 are the redial delay, the number of attempts and the drop-check delay.
    original.GetSettings() = {true, true, true, true, false, 120, 7, 3600};
    original.SetSchedule({Encode({8, 0, true}), Encode({17, 30, false})});
    CRegistry::SetRoot(HKEY_CURRENT_USER);
    {
        CRegSection section(L"Connections\\1");
        ASSERT_TRUE(original.SaveToRegistry());
    }
    CIniFile file;
    {
        CFileSection section(L"Connections\\1");
        original.SaveToFile(file);
    }
    // Both stores must give back the same name, settings and schedule.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "registry");
        CDialupConnectoid copy;
        if (fromFile) {
            CFileSection section(L"Connections\\1");
            copy.LoadFromFile(file);
        } else {
            CRegSection section(L"Connections\\1");
            copy.LoadFromRegistry();
        }
        EXPECT_EQ(copy.GetName(), L"Home");
        EXPECT_TRUE(copy.GetSettings().autoConnect);
        EXPECT_FALSE(copy.GetSettings().redialLimited);
        EXPECT_EQ(copy.GetSettings().redialDelay, 120u);
        EXPECT_EQ(copy.GetSettings().redialAttempts, 7u);
        EXPECT_EQ(copy.GetSettings().checkDropDelay, 3600u);
        EXPECT_EQ(copy.GetSchedule(), original.GetSchedule());
    }

    // The list ends at the first missing or unreadable value.
    CRegistry::DeleteValue(L"Connections\\1\\Schedules", L"1");
    {
        CRegSection section(L"Connections\\1");
        CDialupConnectoid copy;
        copy.LoadFromRegistry();
        EXPECT_TRUE(copy.GetSchedule().empty());
    }
}

TEST_F(DialupTest, DemandDialIsUnavailableWithoutTheRoutingService)
{
    const std::wstring router = m_key + L"\\Router";
    SetText(router + L"\\Branch", L"DeviceName", L"ISDN line");
    // The router key is read only while ServiceRunning is set, which it is not yet. Until then the
    // interface is not present, has no address, cannot connect, is not listed, and registering for
    // notifications fails with ERROR_NOT_SUPPORTED.
    SetNumber(router + L"\\Branch", L"Type", 1);   // full router
    SetText(router + L"\\Branch", L"DialAddress", L"81.9.9.9");
    SetNumber(router + L"\\LAN", L"Type", 3);      // dedicated: not listed

    auto branch = std::make_unique<CRRasConnectoid>(L"Branch");
    CRRasConnectoid* down = branch.get();
    connections->Add(std::move(branch));
    ASSERT_TRUE(down->Create());
    EXPECT_FALSE(down->IsPresent());
    std::wstring address;
    EXPECT_FALSE(down->GetAddress(address));
    EXPECT_FALSE(down->OnConnected(0));
    std::vector<std::unique_ptr<CConnectoid>> found;
    CRRasConnectoid::EnumerateInterfaces(found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(CRRasConnectoid::RegisterNotification(nullptr), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    SetNumber(router, L"ServiceRunning", 1);
    // found is still empty from the first call, so the one result shows that Branch is listed and
    // the LAN interface of type 3 is not.
    CRRasConnectoid::EnumerateInterfaces(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetName(), L"Branch");
    auto running = std::make_unique<CRRasConnectoid>(L"Branch");
    CRRasConnectoid* up = running.get();
    connections->Add(std::move(running));
    ASSERT_TRUE(up->Create());
    EXPECT_TRUE(up->IsPresent());
    EXPECT_EQ(up->GetDescription(), L"Branch\nISDN line");
    ASSERT_TRUE(up->OnConnected(0));
    EXPECT_EQ(up->GetAddressCopy(), L"81.9.9.9");
    EXPECT_TRUE(up->Disconnect(0));
    EXPECT_EQ(GetNumber(router + L"\\Branch", L"Connected"), 0u);

    // One error code has its own text; any other code gets the generic monitoring text with the
    // code number appended.
    EXPECT_EQ(CRRasConnectoid::RegistrationFailureText(903), L"Demand Dial Manager (DDM) is not running.");
    EXPECT_EQ(CRRasConnectoid::RegistrationFailureText(87), L"RRAS service monitoring failed, error=87.");
}

TEST_F(DialupTest, AolIsWatchedUnderItsL2tpNameAndNeverDialled)
{
    auto aol = std::make_unique<CAOLConnectoid>();
    CAOLConnectoid* connection = aol.get();
    connections->Add(std::move(aol));
    ASSERT_TRUE(connection->Create());
    EXPECT_EQ(connection->GetName(), L"AOL L2TP");
    EXPECT_TRUE(connection->IsPresent());
    EXPECT_FALSE(connection->HasProperties());

    // With no line up, connecting fails and raises warning 519 exactly once.
    EXPECT_FALSE(connection->OnConnected(0));
    EXPECT_EQ(windows.warnings, (std::vector<unsigned>{519}));

    // The dialer's own line is joined without dialling.
    AddEntry(L"AOL L2TP", L"");
    SetLine(L"AOL L2TP", true, L"172.20.1.2");
    // With the entry's line already up, connecting joins it: the address comes from the line, no
    // dial is counted and no further warning appears. Disconnect leaves that line up.
    ASSERT_TRUE(connection->OnConnected(1));
    EXPECT_EQ(connection->GetAddressCopy(), L"172.20.1.2");
    EXPECT_EQ(GetNumber(EntryKey(L"AOL L2TP"), L"Dials"), 0u);
    EXPECT_EQ(windows.warnings.size(), 1u);
    connection->Disconnect(0);
    EXPECT_EQ(GetNumber(EntryKey(L"AOL L2TP"), L"Connected"), 1u) << "not hung up";
}

TEST_F(DialupTest, ModemArrivalDialsAPresentEntry)
{
    AddEntry(L"Home", L"81.2.3.4");
    CDialupConnectoid* home = AddDialup(L"Home");
    const GUID modem = {0x2C7089AA, 0x2E0E, 0x11D1, {0xB1, 0x14, 0x00, 0xC0, 0x4F, 0xC2, 0xAA, 0xE4}};
    const GUID other = {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}};
    // Only the arrival of the GUID held in modem dials the present entry; the arrival of other
    // leaves the line down.
    home->OnDeviceArrival(other);
    EXPECT_FALSE(home->IsConnected());
    home->OnDeviceArrival(modem);
    EXPECT_TRUE(home->IsConnected());
}

}  // namespace
