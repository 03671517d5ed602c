// The configuration commands drive the engine's import and export through
// the file dialogs and tell the user how it went.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Registry.h"
#include "app/StatusView.h"
#include "core/Messages.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/FileDialogDriver.h"
#include "ui/ConfigurationCommands.h"

namespace {

namespace fs = std::filesystem;

// Counts how often the engine shows the identity anew: once per reload of
// the identities.
class CountingStatusView : public CStatusView {
public:
    // Only counts; the third test zeroes the counter after Start and expects exactly one call
    // after importing two files.
    void RefreshIdentity() override { ++identityRefreshes; }
    int identityRefreshes = 0;
};

// Each test gets its own temporary folder for configuration files and a registry sandbox; filters
// and messages collect what the driven dialogs showed, across Run calls until a test clears them.
class ConfigurationCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's files.
        m_folder = fs::temp_directory_path() / (L"qx-configcommands-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps TearDown from throwing when the folder cannot be removed
        // completely.
        fs::remove_all(m_folder, ignored);
    }

    // The user finishes the Getting Started assistant that an engine
    // started with nothing configured runs.
    class FinishingSetupWindows : public CSetupWindows {
    public:
        // Returns true without showing any window, so Initialize on an empty registry goes on
        // without a modal sheet the driver would have to answer.
        bool RunGettingStartedSheet() override { return true; }
    };

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a failed
    // Initialize is reported and the engine is still returned.
    std::unique_ptr<CQuorvex> MakeEngine()
    {
        auto engine = std::make_unique<CQuorvex>();
        engine->SetSetupWindows(std::make_unique<FinishingSetupWindows>());
        // The startup entry is kept below the sandbox's company key, next to the rest of the
        // test's registry data.
        engine->SetStartupEntry(CStartupEntry(m_registry.CompanyKey() + L"\\Run"));
        EXPECT_TRUE(engine->Initialize());
        return engine;
    }

    // Runs the command; the driver answers file dialogs with the path and
    // every message box with Yes or OK, keeping the boxes' texts.
    void Run(const std::function<void()>& command, const std::wstring& path)
    {
        // Atomic because the command lambda sets it on the UI thread while the driver lambda polls
        // it on its own thread.
        std::atomic<bool> done{false};
        ui_driver::RunWhileModal(
            [&] {
                command();
                done = true;
            },
            [&](DWORD uiThread) {
                while (!done) {
                    // "#32770" is the dialog class that both the file dialog and message boxes
                    // use, so one search finds either.
                    const HWND window = ui_driver::FindThreadWindow(uiThread, L"#32770");
                    // If no dialog is found yet, or it is disabled, this polls again after 20 ms;
                    // the loop ends only once the command has returned.
                    if (!window || !IsWindowEnabled(window)) {
                        Sleep(20);
                        continue;
                    }
                    if (file_dialog_driver::IsFileDialog(window)) {
                        filters.push_back(file_dialog_driver::CurrentFilter(window));
                        file_dialog_driver::Answer(window, path);
                    } else {
                        messages.push_back(ui_driver::ControlText(window, 0xFFFF));
                        // Confirmations have a Yes button and get Yes; plain notices get OK. The
                        // answer is posted, not sent, so this thread never waits on the UI
                        // thread's modal loop.
                        PostMessageW(window, WM_COMMAND, GetDlgItem(window, IDYES) ? IDYES : IDOK, 0);
                    }
                    // Once answered, the window goes.
                    ui_driver::WaitForWindow([&]() -> HWND { return IsWindowVisible(window) ? nullptr : window; });
                }
            });
    }

    // Calling Clear() on the sandbox is how the tests stand for a machine with nothing configured.
    CRegistrySandbox m_registry{L"QuorvexConfigCommandsTest"};
    fs::path m_folder;
    std::vector<std::wstring> filters;
    std::vector<std::wstring> messages;
};

TEST_F(ConfigurationCommandsTest, ExportThenImportOnAnEmptyMachineReloadsTheIdentities)
{
    // Sets a current identity Work and a timeout of 45 instead of the 30 an empty machine gets, so
    // the import can be seen changing both.
    CRegistry::WriteString(L"Identities", L"", L"Work");
    CRegistry::WriteString(L"Identities\\Work", L"UserName", L"J. Doe");
    CRegistry::WriteNumber(L"Options", L"Timeout", 45);
    const std::wstring file = (m_folder / L"settings.qcf").wstring();
    {
        // The exporting engine lives only in this scope, so it is destroyed before the registry is
        // cleared.
        auto engine = MakeEngine();
        // The written values reach the engine through LoadOptions and LoadProfile, and Export
        // writes what the engine holds.
        ASSERT_TRUE(engine->LoadOptions());
        engine->LoadProfile();
        Run([&] { CConfigurationCommands(*engine, nullptr).Export(); }, file);
        // A successful export shows no message box.
        EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
    }
    ASSERT_TRUE(fs::exists(file));

    // filters is cleared so only the import's file dialog is counted; messages is already empty
    // here.
    m_registry.Clear();
    filters.clear();
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Start(nullptr, L""));
    // Started on the cleared registry, the engine has the default timeout 30.
    EXPECT_EQ(engine->GetOptions().timeout, 30u);
    Run([&] { CConfigurationCommands(*engine, nullptr).Import(); }, file);

    // Exactly one file dialog was shown, offering the configuration file type.
    EXPECT_EQ(filters, std::vector<std::wstring>{L"Quorvex Configuration File (*.qcf)"});
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), L"The configuration file was imported successfully.");
    // The running engine now holds the exported 45 and Work, without a restart.
    EXPECT_EQ(engine->GetOptions().timeout, 45u);
    ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    EXPECT_EQ(engine->GetCurrentIdentity()->GetLiteralName(), L"Work");
    engine->Exit();
}

TEST_F(ConfigurationCommandsTest, DroppedFilesAreConfirmedByNameAndFailuresShowTheirMessage)
{
    const fs::path bad = m_folder / L"not-a-configuration.qcf";
    // A file with the right extension but plain text inside.
    std::ofstream(bad) << "just text\r\n";
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Start(nullptr, L""));
    // The path is empty because dropped files open no file dialog.
    Run([&] { CConfigurationCommands(*engine, nullptr).ImportDropped({bad.wstring()}); }, L"");

    // Two boxes are expected: a confirmation naming only the file, not its folder, which is
    // answered Yes, then the failure.
    ASSERT_EQ(messages.size(), 2u) << testing::PrintToString(messages);
    EXPECT_EQ(messages[0],
              L"You are about to import a configuration from 'not-a-configuration.qcf'.\nDo you want to continue?");
    // rfind at position 0 tests that the text starts with this sentence; more text may follow.
    EXPECT_EQ(messages[1].rfind(L"Invalid file or unsupported configuration file format.", 0), 0u);
    engine->Exit();
}

TEST_F(ConfigurationCommandsTest, SeveralDroppedFilesRunTheFollowUpOnceAfterTheLast)
{
    // The first file holds Work as the current identity. The second export also holds Work, since
    // the registry is not cleared in between, but names Home as current.
    CRegistry::WriteString(L"Identities", L"", L"Work");
    CRegistry::WriteString(L"Identities\\Work", L"UserName", L"J. Doe");
    const std::wstring first = (m_folder / L"first.qcf").wstring();
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->LoadOptions());
        engine->LoadProfile();
        Run([&] { CConfigurationCommands(*engine, nullptr).Export(); }, first);
    }
    CRegistry::WriteString(L"Identities", L"", L"Home");
    CRegistry::WriteString(L"Identities\\Home", L"UserName", L"Jane");
    const std::wstring second = (m_folder / L"second.qcf").wstring();
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->LoadOptions());
        engine->LoadProfile();
        Run([&] { CConfigurationCommands(*engine, nullptr).Export(); }, second);
    }
    m_registry.Clear();
    messages.clear();

    int updateAllPosts = 0;
    // Stands in for the main window and counts each kMsgUpdateAll posted to it.
    CMessageWindow mainWindow(kMsgUpdateAll, [&](WPARAM, LPARAM) { ++updateAllPosts; });
    auto view = std::make_unique<CountingStatusView>();
    CountingStatusView* counted = view.get();
    auto engine = MakeEngine();
    engine->SetStatusView(std::move(view));
    // The engine is started with the message window, so its posts go there.
    ASSERT_TRUE(engine->Start(mainWindow.Get(), L""));
    MSG msg;
    // The queue is drained and both counters zeroed, so nothing that Start posted or refreshed is
    // counted.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    counted->identityRefreshes = 0;
    updateAllPosts = 0;

    Run([&] { CConfigurationCommands(*engine, nullptr).ImportDropped({first, second}); }, L"");
    // Dispatches the posts made during the import so they are counted.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);

    const std::wstring done = L"The configuration file was imported successfully.";
    EXPECT_EQ(messages, (std::vector<std::wstring>{
                            L"You are about to import a configuration from 'first.qcf'.\nDo you want to continue?", done,
                            L"You are about to import a configuration from 'second.qcf'.\nDo you want to continue?",
                            done}));
    // Two files yield one refresh and one post: the follow-up runs once after the last file, not
    // after each one.
    EXPECT_EQ(counted->identityRefreshes, 1);
    EXPECT_EQ(updateAllPosts, 1);
    // A suspend count of zero shows the engine was resumed after the batch.
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    // The second file is applied last, so its current identity Home wins.
    EXPECT_EQ(engine->GetCurrentIdentity()->GetLiteralName(), L"Home");
    engine->Exit();
}

}  // namespace
