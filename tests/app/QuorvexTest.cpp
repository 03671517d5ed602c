/*
 * Tests the engine with its connection, tray, status and setup parts replaced by doubles that
 * record their calls in a shared journal, so a test can check the order of the start, suspend and
 * exit steps. Every test works in a registry sandbox of its own and a temporary folder that holds
 * the log and any configuration files. The tests cover reading, bounding and saving options, the
 * startup entry and the engine timers. They also cover nested suspend and resume, asleep and
 * stealth starts, export and import of configuration files including preconfiguration and the
 * machine-wide root, and how suspend cancels and waits for running updates.
 */
#include "app/Quorvex.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/QxLogFile.h"
#include "config/IniFile.h"
#include "config/IniSection.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "config/Servers.h"
#include "core/Messages.h"
#include "detection/Connections.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"
#include "core/resource.h"

namespace {

namespace fs = std::filesystem;

// The order in which the engine called its parts.
using Journal = std::vector<std::string>;

// Reports a fixed connection count, keeps the retry options the engine hands down for later
// checks, and journals the watching and teardown calls without doing any real work.
class RecordingConnections : public CConnectionSet {
public:
    // The count is set once; with 0 the engine's timers stay off, as the timer test expects.
    RecordingConnections(Journal& journal, size_t count) : m_journal(journal), m_count(count) {}
    std::size_t GetCount() const override { return m_count; }
    // Receives the values after ApplyOptions has bounded them, so a test sees what reached the
    // connections rather than what was stored.
    void SetRetryOptions(bool limited, std::uint32_t attempts, std::uint32_t delay) override
    {
        retryLimited = limited;
        retryAttempts = attempts;
        retryDelay = delay;
    }
    void StartWatching() override { m_journal.push_back("connections.StartWatching"); }
    void StopWatching() override { m_journal.push_back("connections.StopWatching"); }
    void DetectAll() override { m_journal.push_back("connections.DetectAll"); }
    void Destroy() override { m_journal.push_back("connections.Destroy"); }

    bool retryLimited = false;
    std::uint32_t retryAttempts = 0, retryDelay = 0;

private:
    Journal& m_journal;
    size_t m_count;
};

class RecordingTray : public CTrayIconView {
public:
    explicit RecordingTray(Journal& journal) : m_journal(journal) {}
    // Journals the call, then still runs the base class removal.
    void Remove() override
    {
        m_journal.push_back("tray.Remove");
        CTrayIconView::Remove();
    }

private:
    Journal& m_journal;
};

class RecordingStatus : public CStatusView {
public:
    explicit RecordingStatus(Journal& journal) : m_journal(journal) {}
    // Same pattern as the tray: journal first, then the base class's own destroy.
    void Destroy() override
    {
        m_journal.push_back("status.Destroy");
        CStatusView::Destroy();
    }

private:
    Journal& m_journal;
};

// The user finishes the Getting Started assistant that an engine started
// with nothing configured runs.
class FinishingSetupWindows : public CSetupWindows {
public:
    bool RunGettingStartedSheet() override { return true; }
};

// An engine with recording parts, a registry company and a startup key of
// this process's own, and a log file in a temporary folder.
class EngineTest : public testing::Test {
protected:
    // A member initializer, so the sandbox exists before SetUp uses its company key; the import
    // test's loop clears it between cases.
    CRegistrySandbox m_registry{L"QuorvexEngineTest"};

    void SetUp() override
    {
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        // The startup entry writes below the sandbox, never to the user's real Run key.
        m_runKey = m_registry.CompanyKey() + L"\\Run";
        m_folder = fs::temp_directory_path() / (L"qx-engine-" + id);
        fs::create_directories(m_folder);
        // The path takes effect only once EnableLog writes it to the registry.
        logPath = (m_folder / L"quorvex.log").wstring();
    }

    void TearDown() override
    {
        // Logging and debug output are switched off after each test so that the next engine starts
        // without them; then the folder with the log and the exports is removed.
        QxLog().SetEnabled(false);
        QxLog().SetDebug(false);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // A new engine over the current registry content.
    std::unique_ptr<CQuorvex> MakeEngine(size_t connectionCount = 0)
    {
        // Parts are handed over before Initialize. The fixture keeps raw pointers to the
        // connections and the tray, valid while the engine owns them; each call overwrites them,
        // so after a second MakeEngine they refer to the newer engine's parts.
        auto engine = std::make_unique<CQuorvex>();
        auto connections = std::make_unique<RecordingConnections>(journal, connectionCount);
        this->connections = connections.get();
        engine->SetConnections(std::move(connections));
        auto tray = std::make_unique<RecordingTray>(journal);
        this->tray = tray.get();
        engine->SetTrayIcon(std::move(tray));
        engine->SetStatusView(std::make_unique<RecordingStatus>(journal));
        engine->SetSetupWindows(std::make_unique<FinishingSetupWindows>());
        engine->SetStartupEntry(CStartupEntry(m_runKey));
        // EXPECT rather than ASSERT because the helper returns a value; a failed Initialize is
        // recorded and the engine is still returned.
        EXPECT_TRUE(engine->Initialize());
        return engine;
    }

    void EnableLog()
    {
        // Goes through CRegistry, so the values land under the program key in the sandbox, where
        // the engine finds the log settings.
        CRegistry::WriteNumber(L"Options\\Log", L"Enabled", 1);
        CRegistry::WriteString(L"Options\\Log", L"FileName", logPath);
    }

    std::wstring ReadLog() const
    {
        std::ifstream in(fs::path(logPath), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The log is read as raw UTF-16; integer division drops an odd trailing byte, and a
        // missing file gives an empty string.
        std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
        return text;
    }

    static void WriteRaw(const std::wstring& subKey, const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        // Writes a value of any type, so a test can store one the engine does not expect, such as
        // the string Timeout below.
        RegSetKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), name, type, data, size);
    }

    // The full path from HKEY_CURRENT_USER, for WriteRaw; CRegistry calls take paths relative to
    // the program key instead.
    std::wstring OptionsKey() const { return m_registry.CompanyKey() + L"\\Quorvex\\Options"; }

    Journal journal;
    RecordingConnections* connections = nullptr;
    RecordingTray* tray = nullptr;
    std::wstring logPath;
    std::wstring m_runKey;
    fs::path m_folder;
};

TEST_F(EngineTest, LoadOptionsTakesDefaultsForMissingOrMistypedValuesAndAppliesBounds)
{
    const wchar_t text[] = L"5";
    WriteRaw(OptionsKey(), L"Timeout", REG_SZ, text, sizeof text);   // not a DWORD
    const DWORD attempts = 1500, delay = 0, limited = 1;
    WriteRaw(OptionsKey(), L"FailureAttempts", REG_DWORD, &attempts, sizeof attempts);
    WriteRaw(OptionsKey(), L"InRowDelay", REG_DWORD, &delay, sizeof delay);
    WriteRaw(OptionsKey(), L"FailureLimited", REG_DWORD, &limited, sizeof limited);
    CRegistry::WriteString(L"Options", L"ProxyServer", L"proxy.example");
    // Stored with WritePassword and expected back in clear text from LoadOptions.
    CRegistry::WritePassword(L"Options", L"ProxyPassword", L"s3cret");
    CRegistry::WriteNumber(L"Options", L"ProxyType", 2);

    auto engine = MakeEngine();
    // Loading keeps any value of the right type, even an out-of-range 1500, while the string
    // Timeout falls back to 30 and the missing AutoPopup to 1.
    ASSERT_TRUE(engine->LoadOptions());
    const CQxOptions& options = engine->GetOptions();
    EXPECT_EQ(options.timeout, 30u);
    EXPECT_EQ(options.failureAttempts, 1500u);
    EXPECT_EQ(options.proxyPassword, L"s3cret");
    EXPECT_EQ(options.proxyServer, L"proxy.example");
    EXPECT_EQ(options.autoPopup, 1u);   // missing

    // ApplyOptions changes the same options object in place, so the reference above now shows the
    // bounded values. 1500 becomes 999 both here and in what the connections receive, and the
    // retry delay passed on is 60.
    engine->ApplyOptions();
    EXPECT_EQ(options.failureAttempts, 999u);
    EXPECT_EQ(options.updateAgainInRow, 0u);
    // No user name: type 2 falls back to 1 and the password goes.
    EXPECT_EQ(options.proxyType, 1u);
    EXPECT_TRUE(options.proxyPassword.empty());
    EXPECT_TRUE(connections->retryLimited);
    EXPECT_EQ(connections->retryAttempts, 999u);
    EXPECT_EQ(connections->retryDelay, 60u);
}

TEST_F(EngineTest, SaveOptionsWritesAllButEnabledAndRoundTrips)
{
    auto engine = MakeEngine();
    CQxOptions& options = engine->GetOptions();
    options.timeout = 45;
    options.enabled = 0;
    options.connectionCmd = L"notify.cmd";
    options.proxyPassword = L"pw";
    options.language = 1031;
    ASSERT_TRUE(engine->SaveOptions());

    // Enabled is never written, so the read falls back to 77; Global is not under the user's
    // program key but under the machine's, read directly below.
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Enabled", 77), 77u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Timeout", 0), 45u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Global", 77), 77u);   // not under the user's key
    UniqueRegKey machine = CRegistry::OpenProgramKey(HKEY_LOCAL_MACHINE, false);
    DWORD global = 77, size = sizeof global;
    ASSERT_TRUE(machine);
    EXPECT_EQ(RegGetValueW(machine.get(), L"Options", L"Global", RRF_RT_REG_DWORD, nullptr, &global, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(global, 0u);

    auto reloaded = MakeEngine();
    ASSERT_TRUE(reloaded->LoadOptions());
    EXPECT_EQ(reloaded->GetOptions().timeout, 45u);
    EXPECT_EQ(reloaded->GetOptions().connectionCmd, L"notify.cmd");
    EXPECT_EQ(reloaded->GetOptions().proxyPassword, L"pw");
    EXPECT_EQ(reloaded->GetOptions().language, 1031u);
    // Enabled was set to 0 but not saved, so a fresh engine loads 1.
    EXPECT_EQ(reloaded->GetOptions().enabled, 1u);

    // An empty password removes the value instead of storing nothing.
    options.proxyPassword.clear();
    ASSERT_TRUE(engine->SaveOptions());
    UniqueRegKey program = CRegistry::OpenProgramKey(HKEY_CURRENT_USER, false);
    // RRF_RT_ANY with no buffers only asks whether the value exists.
    EXPECT_EQ(RegGetValueW(program.get(), L"Options", L"ProxyPassword", RRF_RT_ANY, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(EngineTest, SkipSwitchIgnoresStealthAndCloseAfterUpdateOnce)
{
    CRegistry::WriteNumber(L"Options", L"StealthMode", 1);
    CRegistry::WriteNumber(L"Options", L"CloseAfterUpdate", 1);
    auto engine = MakeEngine();
    // The first flag is the skip switch: it overrides stealth mode and close-after-update for the
    // first load only, and the second load reads the stored 1s.
    engine->SetStartFlags(true, false, false);
    engine->LoadOptions();
    EXPECT_EQ(engine->GetOptions().stealthMode, 0u);
    EXPECT_EQ(engine->GetOptions().closeAfterUpdate, 0u);
    engine->LoadOptions();
    EXPECT_EQ(engine->GetOptions().stealthMode, 1u);
    EXPECT_EQ(engine->GetOptions().closeAfterUpdate, 1u);
}

TEST_F(EngineTest, StartupValueFollowsTheOption)
{
    auto engine = MakeEngine();
    engine->LoadOptions();
    engine->ApplyOptions();
    // Room for the longest path, two quotes and the terminator.
    wchar_t value[MAX_PATH + 3] = {};
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, m_runKey.c_str(), L"Quorvex", RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // With the default options the Run value is this test executable's path in quotes; setting
    // startup to 0 removes it.
    EXPECT_EQ(std::wstring(value), L"\"" + std::wstring(self) + L"\"");

    engine->GetOptions().startup = 0;
    engine->ApplyOptions();
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, m_runKey.c_str(), L"Quorvex", RRF_RT_ANY, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(EngineTest, EngineTimersRunOnlyWithConnectionsAndByTheirOptions)
{
    // With no connections none of the three timers runs, even after ApplyOptions.
    auto none = MakeEngine(0);
    none->LoadOptions();
    none->ApplyOptions();
    EXPECT_FALSE(none->GetUpgradeTimer()->IsActive());
    EXPECT_FALSE(none->GetInRowTimer()->IsActive());
    EXPECT_FALSE(none->GetHoldTimer()->IsActive());

    auto engine = MakeEngine(1);
    engine->LoadOptions();
    engine->ApplyOptions();
    EXPECT_TRUE(engine->GetUpgradeTimer()->IsActive());
    EXPECT_TRUE(engine->GetInRowTimer()->IsActive());
    // These are the periods expected under the default options; the hold timer's period is set
    // although only the other two are checked as active.
    EXPECT_EQ(engine->GetUpgradeTimer()->GetPeriod(), 86400);
    EXPECT_EQ(engine->GetInRowTimer()->GetPeriod(), 60);
    EXPECT_EQ(engine->GetHoldTimer()->GetPeriod(), 3601);

    // A timer that keeps running keeps its count.
    for (int i = 0; i < 5; ++i)
        engine->Tick();
    // Five ticks advanced it, and ApplyOptions must not restart it.
    engine->ApplyOptions();
    EXPECT_EQ(engine->GetInRowTimer()->GetCount(), 5);

    engine->GetOptions().closeAfterUpdate = 1;
    engine->GetOptions().updateAgainInRow = 0;
    // Closing after the update with no repeated updates leaves neither the upgrade nor the in-row
    // timer active.
    engine->ApplyOptions();
    EXPECT_FALSE(engine->GetUpgradeTimer()->IsActive());
    EXPECT_FALSE(engine->GetInRowTimer()->IsActive());
}

TEST_F(EngineTest, NestedSuspendNeedsAsManyResumes)
{
    auto engine = MakeEngine();
    // A null main window is enough here; right after Start the engine is enabled and ticking, and
    // its stop event is not signalled.
    ASSERT_TRUE(engine->Start(nullptr, L""));
    ASSERT_TRUE(engine->IsEnabled());
    EXPECT_TRUE(engine->IsTicking());
    EXPECT_EQ(WaitForSingleObject(engine->GetStopEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Cleared so that only what Suspend and Resume do is compared below.
    journal.clear();

    engine->Suspend();
    engine->Suspend();
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_FALSE(engine->IsTicking());
    // A zero wait only tests the event's state: signalled while suspended, reset after the last
    // Resume.
    EXPECT_EQ(WaitForSingleObject(engine->GetStopEvent(), 0), WAIT_OBJECT_0);
    engine->Resume();
    // One Resume after two Suspends keeps the engine stopped; the count must come back to zero
    // first.
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_FALSE(engine->IsTicking());
    engine->Resume();
    EXPECT_TRUE(engine->IsEnabled());
    EXPECT_TRUE(engine->IsTicking());
    EXPECT_EQ(WaitForSingleObject(engine->GetStopEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Only the outer pair stops and restarts the watching.
    EXPECT_EQ(journal, (Journal{"connections.StopWatching", "connections.StartWatching"}));

    engine->Resume();   // never below 0
    EXPECT_EQ(engine->GetSuspendCount(), 0);
}

TEST_F(EngineTest, StartingAsleepShowsDisabledAndStaysAsleepUntilWakeUp)
{
    // A stored Enabled of 0 makes the engine start asleep: no detection runs, the tooltip says
    // Disabled and only the disabled icon is set.
    CRegistry::WriteNumber(L"Options", L"Enabled", 0);
    auto engine = MakeEngine(1);
    ASSERT_TRUE(engine->Start(nullptr, L""));
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_FALSE(engine->IsTicking());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "connections.DetectAll"), 0);
    EXPECT_NE(tray->GetTooltip().find(L"Disabled"), std::wstring::npos) << testing::PrintToString(tray->GetTooltip());
    EXPECT_EQ(tray->GetIcons(), (std::vector<unsigned>{IDI_TRAY_DISABLED}));

    // A configuration sheet's pair leaves the sleep alone.
    engine->Suspend();
    engine->Resume();
    EXPECT_FALSE(engine->IsEnabled());

    // Waking writes Enabled 1 back and switches the tray to the offline and online icons;
    // SetEnabled(false) reverses both.
    engine->SetEnabled(true);
    EXPECT_TRUE(engine->IsEnabled());
    EXPECT_TRUE(engine->IsTicking());
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Enabled", 77), 1u);
    EXPECT_EQ(tray->GetIcons(), (std::vector<unsigned>{IDI_TRAY_OFFLINE, IDI_TRAY_ONLINE}));

    engine->SetEnabled(false);
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Enabled", 77), 0u);
    EXPECT_EQ(tray->GetIcons(), (std::vector<unsigned>{IDI_TRAY_DISABLED}));
}

TEST_F(EngineTest, StealthModeKeepsTheTrayIconAwayUntilStartedAgain)
{
    CRegistry::WriteNumber(L"Options", L"StealthMode", 1);
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Start(nullptr, L""));
    // Stealth keeps the tray icon from being allowed and leaves its tooltip empty until
    // OnStartedAgain lifts both.
    EXPECT_TRUE(engine->IsStealthActive());
    EXPECT_FALSE(tray->IsAllowed());
    EXPECT_TRUE(tray->GetTooltip().empty());

    engine->OnStartedAgain();
    EXPECT_FALSE(engine->IsStealthActive());
    EXPECT_TRUE(tray->IsAllowed());
    EXPECT_FALSE(tray->GetTooltip().empty());
}

TEST_F(EngineTest, ExitStopsEverythingInOrderAndLogsTheShutdown)
{
    EnableLog();
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Start(nullptr, L""));
    // Cleared after Start so only the exit steps are compared: stop watching, destroy the
    // connections, remove the tray, destroy the status view.
    journal.clear();
    engine->Exit();
    EXPECT_EQ(journal, (Journal{"connections.StopWatching", "connections.Destroy", "tray.Remove", "status.Destroy"}));
    EXPECT_FALSE(engine->IsTicking());

    const std::wstring log = ReadLog();
    const size_t starting = log.find(L"is starting up...");
    const size_t shutting = log.find(L"Quorvex is shutting down...");
    ASSERT_NE(starting, std::wstring::npos) << testing::PrintToString(log);
    ASSERT_NE(shutting, std::wstring::npos);
    // The log must show the start line before the shutdown line.
    EXPECT_LT(starting, shutting);

    journal.clear();
    engine->Exit();   // a second request changes nothing
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineTest, VersionTextHasALongAndAShortForm)
{
    auto engine = MakeEngine();
    // The test program has no version resource: every part is 0.
    EXPECT_EQ(engine->GetVersionText(false), L"0.00.0.0");
    EXPECT_EQ(engine->GetVersionText(true), L"0.00 (Build 0.0)");
    // rfind with position 0 is a starts-with test for the dotted four-part version.
    EXPECT_EQ(engine->GetUserAgent().rfind(L"Quorvex/0.0.0.0 ", 0), 0u);
}

TEST_F(EngineTest, ConfigurationFileCarriesTheOptionsButNotEnabled)
{
    EnableLog();
    auto engine = MakeEngine();
    engine->LoadOptions();
    CQxOptions& options = engine->GetOptions();
    options.timeout = 45;
    options.enabled = 0;
    options.connectionCmd = L"notify.cmd";
    options.proxyPassword = L"pw";
    options.language = 1031;
    const std::wstring path = (m_folder / L"export.qcf").wstring();
    // RunExport answers 0 on success and otherwise a string id, as the bad-name test shows.
    ASSERT_EQ(engine->RunExport(path, IDS_WAIT_IMPORT), 0u);

    CIniFile file(path);
    ASSERT_TRUE(file.Read());
    const CIniSection* section = file.GetSection(L"Options");
    ASSERT_NE(section, nullptr);
    // Enabled is left out, Global and Language are in, and the recovery value appears only with
    // the recover switch.
    EXPECT_EQ(section->Find(L"Enabled"), nullptr);
    EXPECT_NE(section->Find(L"Global"), nullptr);
    EXPECT_NE(section->Find(L"Language"), nullptr);
    EXPECT_EQ(section->Find(L"Password recovery"), nullptr);
    EXPECT_NE(*section->Find(L"ProxyPassword"), L"pw");   // the letter form, not the text
    // The log section travels too: its file name and its on switch.
    EXPECT_EQ(file.GetString(L"Options\\Log", L"FileName", L""), logPath);
    EXPECT_EQ(file.GetInteger(L"Options\\Log", L"Enabled", 0), 1);

    auto imported = MakeEngine();
    imported->GetOptions().autoPopup = 0;   // missing keys take the defaults, not what was there
    // The key is removed from the section and the file rewritten, so the import sees no AutoPopup
    // at all.
    file.GetSection(L"Options")->Remove(L"AutoPopup");
    file.Write(L"1.00.0.1");
    ASSERT_EQ(imported->RunImport(path, IDS_WAIT_IMPORT), 0u);
    EXPECT_EQ(imported->GetOptions().timeout, 45u);
    EXPECT_EQ(imported->GetOptions().connectionCmd, L"notify.cmd");
    EXPECT_EQ(imported->GetOptions().proxyPassword, L"pw");
    EXPECT_EQ(imported->GetOptions().language, 1031u);
    // Enabled was 0 in the exporting engine but is not exported, so the import leaves 1.
    EXPECT_EQ(imported->GetOptions().enabled, 1u);
    EXPECT_EQ(imported->GetOptions().autoPopup, 1u);
}

TEST_F(EngineTest, RecoverSwitchAddsTheProxyPasswordInClearText)
{
    auto engine = MakeEngine();
    // The third start flag is the recover switch; with it the export also writes the proxy
    // password in clear text.
    engine->SetStartFlags(false, false, true);
    engine->GetOptions().proxyPassword = L"pw";
    const std::wstring path = (m_folder / L"recover.qcf").wstring();
    ASSERT_EQ(engine->ExportConfiguration(path), 0u);
    CIniFile file(path);
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.GetString(L"Options", L"Password recovery", L""), L"pw");
}

TEST_F(EngineTest, ConfigurationFileErrorsAreReportedByTheirTexts)
{
    auto engine = MakeEngine();
    const fs::path notConfiguration = m_folder / L"plain.qcf";
    // A file with the right extension and an Options section, but a header the engine does not
    // accept.
    std::ofstream(notConfiguration) << "QCF2 \r\n[Options]\r\nTimeout=5\r\n";
    EXPECT_EQ(engine->ImportConfiguration(notConfiguration.wstring()), unsigned{IDS_IMPORT_BAD_FILE});
    EXPECT_EQ(engine->ImportConfiguration((m_folder / L"missing.qcf").wstring()), unsigned{IDS_IMPORT_BAD_FILE});
    // Neither failed import changed the options: the timeout still has its default of 30.
    EXPECT_EQ(engine->GetOptions().timeout, 30u);
    // A folder that does not exist makes the export fail with its own text id.
    EXPECT_EQ(engine->ExportConfiguration((m_folder / L"no-such-folder" / L"x.qcf").wstring()),
              unsigned{IDS_EXPORT_FAILED});
}

TEST_F(EngineTest, PreconfigurationIsImportedOnceAtStart)
{
    // This engine only supplies SaveOptionsToFile; the file goes into the program directory under
    // the name the engine picks up at start.
    auto source = MakeEngine();
    const fs::path preconfiguration = fs::path(source->GetProgramDirectory()) / L"~preconf.qcf";
    {
        CIniFile file(preconfiguration.wstring());
        file.SetString(L"Custom", L"ID", L"Deployment 7");
        file.SetString(L"Custom", L"About", L"Ready-made");
        // Adds the options sections to the Custom values, making a complete configuration file.
        source->SaveOptionsToFile(file);
        file.Write(L"1.00.0.1");
    }

    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Start(nullptr, L""));
    // Start imported the file and deleted it, and the Custom ID became a value at the root of the
    // machine's program key.
    EXPECT_FALSE(fs::exists(preconfiguration));
    UniqueRegKey machine = CRegistry::OpenProgramKey(HKEY_LOCAL_MACHINE, false);
    wchar_t id[64] = {};
    DWORD size = sizeof id;
    ASSERT_TRUE(machine);
    EXPECT_EQ(RegGetValueW(machine.get(), nullptr, L"ID", RRF_RT_REG_SZ, nullptr, id, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(id), L"Deployment 7");
    engine->Exit();
}

TEST_F(EngineTest, PreconfiguredOptionsAndConnectionsAreThereAtTheNextStart)
{
    // A value already in the registry, so the test shows that the file's 45 replaces it.
    CRegistry::WriteNumber(L"Options", L"Timeout", 20);   // a registry that holds options already
    auto source = MakeEngine();
    const fs::path preconfiguration = fs::path(source->GetProgramDirectory()) / L"~preconf.qcf";
    {
        CIniFile file(preconfiguration.wstring());
        file.SetInteger(L"Connections\\1", L"Type", 2);   // a network adapter
        file.SetString(L"Connections\\1", L"MACAddress", L"00-11-22-33-44-55");
        source->GetOptions().timeout = 45;
        source->GetOptions().connectionCmd = L"notify.cmd";
        source->SaveOptionsToFile(file);
        file.Write(L"1.00.0.1");
    }

    auto engine = MakeEngine();
    // The real connection set replaces the recording one so that the adapter from the file is
    // loaded and counted.
    engine->SetConnections(std::make_unique<CConnections>(engine->GetCycle()));
    ASSERT_TRUE(engine->Start(nullptr, L""));
    EXPECT_FALSE(fs::exists(preconfiguration));
    EXPECT_EQ(engine->GetOptions().timeout, 45u);
    engine->Exit();

    // The file is gone; what it brought is in the registry.
    auto next = MakeEngine();
    next->SetConnections(std::make_unique<CConnections>(next->GetCycle()));
    ASSERT_TRUE(next->Start(nullptr, L""));
    EXPECT_EQ(next->GetOptions().timeout, 45u);
    EXPECT_EQ(next->GetOptions().connectionCmd, L"notify.cmd");
    // The adapter section from the file is now a stored connection.
    EXPECT_EQ(next->GetConnections().GetCount(), 1u);
    next->Exit();
}

// Lets everybody only read the key below HKEY_LOCAL_MACHINE, as a user who
// is not an administrator may, until it is destroyed.
class ReadOnlyMachineKey {
public:
    // The constructor applies a descriptor that only allows reading; the destructor applies
    // another so that the key can be written again afterwards.
    explicit ReadOnlyMachineKey(std::wstring path) : m_path(std::move(path)) { SetAccess(L"D:P(A;;KR;;;WD)"); }
    ~ReadOnlyMachineKey() { SetAccess(L"D:P(A;;KA;;;WD)"); }
    ReadOnlyMachineKey(const ReadOnlyMachineKey&) = delete;
    ReadOnlyMachineKey& operator=(const ReadOnlyMachineKey&) = delete;

private:
    // Opening with WRITE_DAC alone is enough to replace the key's access list; a failed ASSERT
    // here leaves only this function.
    void SetAccess(const wchar_t* sddl) const
    {
        UniqueRegKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, key.put(),
                                  nullptr),
                  ERROR_SUCCESS);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // The descriptor is allocated by the conversion and freed with LocalFree after use.
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
        EXPECT_EQ(RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
        LocalFree(descriptor);
    }

    std::wstring m_path;
};

TEST_F(EngineTest, ImportedGlobalSwitchesTheRootOnlyOnceItIsWritten)
{
    // The file asks for the machine-wide root with Global 1 and brings options, a log setting and
    // one identity.
    const std::wstring path = (m_folder / L"global.qcf").wstring();
    {
        CIniFile file(path);
        file.SetInteger(L"Options", L"Global", 1);
        file.SetInteger(L"Options", L"Timeout", 45);
        file.SetInteger(L"Options\\Log", L"Enabled", 1);
        file.SetString(L"Options\\Log", L"FileName", logPath);
        file.SetString(L"Identities", L"Default", L"Home");
        file.SetString(L"Identities", L"0", L"Home");
        file.SetString(L"Home", L"UserName", L"Jane");
        file.Write(L"1.00.0.1");
    }
    const struct {
        const char* name;
        bool machineWritable;
        HKEY root;
        DWORD global;
    } cases[] = {
        {"administrator", true, HKEY_LOCAL_MACHINE, 1},
        {"not an administrator", false, HKEY_CURRENT_USER, 0},
    };
    const std::wstring refusal = L"because that takes administrator rights";
    // The administrator case runs first; each case starts from an empty sandbox, the user root and
    // no log, so the refusal search sees only its own lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_registry.Clear();
        CRegistry::SetRoot(HKEY_CURRENT_USER);
        std::error_code ignored;
        fs::remove(logPath, ignored);
        // A user who is not an administrator can write nothing there.
        std::unique_ptr<ReadOnlyMachineKey> readOnly, readOnlyOptions;
        if (!c.machineWritable) {
            // Both the program key and its Options key are made read-only; the pointers end with
            // the loop body, restoring access before the next case.
            readOnly = std::make_unique<ReadOnlyMachineKey>(m_registry.CompanyKey() + L"\\Quorvex");
            readOnlyOptions = std::make_unique<ReadOnlyMachineKey>(m_registry.CompanyKey() + L"\\Quorvex\\Options");
        }

        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Start(nullptr, L""));
        ASSERT_EQ(engine->RunImport(path, IDS_WAIT_IMPORT), 0u) << testing::PrintToString(ReadLog());
        // The root moves to HKEY_LOCAL_MACHINE only when Global could be written there. Otherwise
        // the import still succeeds, stays on the user root, keeps Global at 0 and logs the
        // refusal.
        EXPECT_EQ(CRegistry::GetRoot(), c.root);
        EXPECT_EQ(engine->GetOptions().global, c.global);
        EXPECT_EQ(engine->IsImportGlobalRefused(), !c.machineWritable);
        EXPECT_EQ(ReadLog().find(refusal) != std::wstring::npos, !c.machineWritable) << testing::PrintToString(ReadLog());

        // The identities just imported are where the program reads them.
        ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
        EXPECT_EQ(engine->GetCurrentIdentity()->GetLiteralName(), L"Home");
        EXPECT_EQ(CRegistry::ReadString(L"Identities\\Home", L"UserName", L""), L"Jane");
        EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Timeout", 0), 45u);

        // The options sheet's way keeps the root in the same way.
        engine->GetOptions().global = 1;
        engine->GetOptions().timeout = 50;
        // SaveOptions reports failure when the machine key cannot take Global, yet the timeout
        // still reaches the current root.
        EXPECT_EQ(engine->SaveOptions(), c.machineWritable);
        EXPECT_EQ(CRegistry::GetRoot(), c.root);
        EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Timeout", 0), 50u);
        engine->Exit();
    }
}

// Reads a file's bytes and decodes them with the ini text rules, so that exported files can be
// compared as text.
std::wstring ReadFileText(const std::wstring& path)
{
    std::ifstream in(fs::path(path), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return CIniText::Decode(bytes);
}

// A main window for engines under test: it hands the update results to
// the engine, as the program's main window does.
class ResultWindow : public CMessageWindow {
public:
    // The engine is captured by reference, so the window must not outlive it; each test declares
    // it after the engine, so it is destroyed first.
    explicit ResultWindow(CQuorvex& engine)
        : CMessageWindow(kMsgUpdateResult, [&engine](WPARAM wParam, LPARAM lParam) { engine.OnUpdateResult(wParam, lParam); })
    {
    }
    HWND get() const { return Get(); }
};

TEST_F(EngineTest, SuspendCancelsRunningAndQueuedUpdatesAndWaitsForThem)
{
    auto engine = MakeEngine(1);
    ResultWindow window(*engine);
    ASSERT_TRUE(engine->Start(window.get(), L""));
    CIdentity* identity = engine->GetCurrentIdentity();
    ASSERT_NE(identity, nullptr);
    // With nothing stored, the engine's current identity is named Default.
    EXPECT_EQ(identity->GetLiteralName(), L"Default");

    CServers* list = identity->GetList(1);
    ASSERT_NE(list, nullptr);
    CItem* account = list->AppendChild(std::make_unique<tree_test::TestAccount>(list, L"ns1.example.net"));
    std::vector<tree_test::ScriptedData*> items;
    for (int i = 0; i < 6; ++i) {
        auto item = std::make_unique<tree_test::ScriptedData>(account, L"zone" + std::to_wstring(i));
        // Close holds each scripted worker, so the updates are still running or queued when
        // Suspend comes.
        item->Close();
        item->result = 23;   // what a worker reports when it sees the cancellation
        item->error = 1223;
        items.push_back(static_cast<tree_test::ScriptedData*>(account->AppendChild(std::move(item))));
    }
    ASSERT_EQ(engine->GetCurrentDataItems().size(), 6u);

    tree_test::FakeConnection connection(L"LAN", false);
    for (tree_test::ScriptedData* item : items)
        ASSERT_TRUE(item->BeginUpdate(connection, true));
    // There are six updates, but five run at once here and the sixth waits in the queue.
    EXPECT_EQ(engine->GetUpdateQueue().GetRunningCount(), 5u);
    EXPECT_EQ(engine->GetUpdateQueue().GetQueuedCount(), 1u);

    // Suspend cancels both kinds and returns only when none is left.
    engine->Suspend();
    EXPECT_EQ(engine->GetUpdateQueue().GetRunningCount(), 0u);
    EXPECT_EQ(engine->GetUpdateQueue().GetQueuedCount(), 0u);
    for (tree_test::ScriptedData* item : items) {
        EXPECT_EQ(item->GetStatus(), 23) << item->GetLiteralName();
        EXPECT_EQ(item->GetUpdateError(), 1223u) << item->GetLiteralName();
    }
    EXPECT_EQ(items[5]->runs.load(), 0);   // the queued one never started
    engine->Resume();
    engine->Exit();
}

TEST_F(EngineTest, AResultThatCannotBePostedIsFinishedOnTheTick)
{
    EnableLog();
    auto engine = MakeEngine(1);
    // Held by pointer so that the window can be destroyed in the middle of the test.
    auto window = std::make_unique<ResultWindow>(*engine);
    ASSERT_TRUE(engine->Start(window->get(), L""));
    CServers* list = engine->GetCurrentIdentity()->GetList(1);
    CItem* account = list->AppendChild(std::make_unique<tree_test::TestAccount>(list, L"ns1.example.net"));
    auto* item = static_cast<tree_test::ScriptedData*>(
        account->AppendChild(std::make_unique<tree_test::ScriptedData>(account, L"zone")));
    item->Close();
    tree_test::FakeConnection connection(L"LAN", false);
    ASSERT_TRUE(item->BeginUpdate(connection, true));

    // Without its main window the worker's result cannot be posted.
    window.reset();
    // Open lets the worker finish; its result then has nowhere to go.
    item->Open();
    // At most 1000 ticks, ten milliseconds apart or about ten seconds, for the tick to finish the
    // update itself.
    for (int tick = 0; tick < 1000 && engine->GetUpdateQueue().GetRunningCount() != 0; ++tick) {
        engine->Tick();
        Sleep(10);
    }
    ASSERT_EQ(engine->GetUpdateQueue().GetRunningCount(), 0u) << "the update would count as running for ever";
    // The tick finishes it with status 22 and the invalid-window error, and logs a line naming the
    // item.
    EXPECT_EQ(item->GetStatus(), 22);
    EXPECT_EQ(item->GetUpdateError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    const std::wstring log = ReadLog();
    EXPECT_NE(log.find(L"'host.zone': the result of the update could not be passed on"), std::wstring::npos)
        << testing::PrintToString(log);
    engine->Suspend();   // nothing is left to wait for
    engine->Exit();
}

TEST_F(EngineTest, SuspendGivesUpWaitingForAnUpdateWhoseResultNeverComes)
{
    EnableLog();
    auto engine = MakeEngine(1);
    ResultWindow window(*engine);
    ASSERT_TRUE(engine->Start(window.get(), L""));
    engine->GetOptions().timeout = 1;   // waits give up after two seconds
    CServers* list = engine->GetCurrentIdentity()->GetList(1);
    CItem* account = list->AppendChild(std::make_unique<tree_test::TestAccount>(list, L"ns1.example.net"));
    auto* item = static_cast<tree_test::ScriptedData*>(
        account->AppendChild(std::make_unique<tree_test::ScriptedData>(account, L"zone")));
    item->Close();
    item->cancelOpensGate = false;   // its worker never reports
    tree_test::FakeConnection connection(L"LAN", false);
    ASSERT_TRUE(item->BeginUpdate(connection, true));

    // Should the wait never give up, the worker is let go after a while so
    // that the test ends.
    UniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // A backstop on a manual-reset event: if Suspend has not returned within 20 seconds, the
    // worker is opened so that Suspend can end.
    std::thread rescue([&] {
        if (WaitForSingleObject(done.get(), 20000) == WAIT_TIMEOUT)
            item->Open();
    });
    const auto start = std::chrono::steady_clock::now();
    engine->Suspend();
    const auto waited = std::chrono::steady_clock::now() - start;
    SetEvent(done.get());
    rescue.join();
    // Suspend must give up well within ten seconds and leave the update counted as running.
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_EQ(engine->GetUpdateQueue().GetRunningCount(), 1u);
    EXPECT_NE(ReadLog().find(L"Gave up waiting for the running updates after 2 seconds."), std::wstring::npos)
        << testing::PrintToString(ReadLog());

    // Releasing the worker lets the count fall to zero before Resume and Exit.
    item->Open();
    EXPECT_TRUE(engine->WaitUntil(0, L"the test's update",
                                  [&] { return engine->GetUpdateQueue().GetRunningCount() == 0; }));
    engine->Resume();
    engine->Exit();
}

TEST_F(EngineTest, ConfigurationWithIdentitiesSurvivesExportImportExport)
{
    // The empty value name holds the current identity, here Work rather than the first by name.
    CRegistry::WriteString(L"Identities", L"", L"Work");
    CRegistry::WriteString(L"Identities\\Home", L"UserName", L"Jane");
    CRegistry::WriteString(L"Identities\\Home", L"Email", L"jane@example.net");
    CRegistry::WriteString(L"Identities\\Work", L"UserName", L"J. Doe");
    const SYSTEMTIME created{2026, 3, 0, 14, 9, 30, 0, 0};
    // A stored creation time, so the round trip also carries a time value.
    CRegistry::WriteTime(L"Identities\\Work", L"CreationDate", created);
    // A command with quotes, spaces and a placeholder must survive both trips unchanged.
    CRegistry::WriteString(L"Options", L"ConnectionCmd", L"\"C:\\Program Files\\x\\run.exe\" %ipaddr");

    auto engine = MakeEngine();
    ASSERT_TRUE(engine->LoadOptions());
    engine->LoadProfile();
    ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    EXPECT_EQ(engine->GetCurrentIdentity()->GetLiteralName(), L"Work");
    const std::wstring first = (m_folder / L"first.qcf").wstring();
    ASSERT_EQ(engine->RunExport(first, IDS_WAIT_IMPORT), 0u);

    // A machine with nothing configured imports it.
    m_registry.Clear();
    auto imported = MakeEngine();
    ASSERT_EQ(imported->RunImport(first, IDS_WAIT_IMPORT), 0u);
    EXPECT_EQ(CRegistry::ReadString(L"Identities", L"", L""), L"Work");
    EXPECT_EQ(CRegistry::ReadString(L"Identities\\Home", L"Email", L""), L"jane@example.net");
    EXPECT_EQ(imported->GetOptions().connectionCmd, L"\"C:\\Program Files\\x\\run.exe\" %ipaddr");

    // LoadProfile reads the imported identities before the second export.
    imported->LoadProfile();
    const std::wstring second = (m_folder / L"second.qcf").wstring();
    ASSERT_EQ(imported->RunExport(second, IDS_WAIT_IMPORT), 0u);

    // The same file, but for the export date.
    const auto withoutDate = [](const std::wstring& path) {
        std::wstring text = ReadFileText(path);
        const size_t date = text.find(L"; Export date: ");
        const size_t end = text.find(L"\r\n", date);
        // Without a date line the text is compared as it is; the erase stops before the line
        // break, so the lines stay aligned.
        if (date != std::wstring::npos && end != std::wstring::npos)
            text.erase(date, end - date);
        return text;
    };
    const std::wstring expected = withoutDate(first);
    EXPECT_NE(expected.find(L"[Work]"), std::wstring::npos);
    EXPECT_EQ(withoutDate(second), expected);
}

TEST_F(EngineTest, ImportRefusesUnusableNamesBeforeWritingAnything)
{
    const std::wstring path = (m_folder / L"bad.qcf").wstring();
    {
        CIniFile file(path);
        file.SetString(L"Options", L"Timeout", L"45");
        file.SetString(L"Identities", L"Default", L"Home");
        file.SetString(L"Identities", L"0", L"Home");
        // The third identity's name holds a ']', which the import refuses.
        file.SetString(L"Identities", L"1", L"Office]1");
        file.Write(L"1.00.0.1");
    }
    auto engine = MakeEngine();
    EXPECT_EQ(engine->RunImport(path, IDS_WAIT_IMPORT), unsigned{IDS_IMPORT_BAD_NAME});
    // The refusal comes before any write: the timeout keeps its default and no identity key
    // exists.
    EXPECT_EQ(engine->GetOptions().timeout, 30u);
    EXPECT_TRUE(CRegistry::EnumSubKeys(L"Identities").empty());
}

}  // namespace
