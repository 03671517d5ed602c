// The engine's side of the top-level assistants: the Account Assistant runs
// with the engine suspended, saves what a finished run created and drops
// what a cancelled one created; the Getting Started assistant leaves the
// engine running only when it was finished, and the first start ends when
// it is cancelled.

#include "app/AssistantSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Quorvex.h"
#include "app/SetupWindows.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "config/Servers.h"
#include "core/Messages.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr int kFinished = 12325;
constexpr int kCancelled = 2;

// Windows that play the user: each assistant runs the script given.
class ScriptedWindows : public CSetupWindows {
public:
    // By default every assistant and sheet cancels; each test replaces the script it needs.
    std::function<int()> accountAssistant = [] { return kCancelled; };
    std::function<bool()> gettingStarted = [] { return false; };
    std::function<bool()> connectionSheet = [] { return false; };
    // These counters show which windows the engine opened and how often.
    int accountRuns = 0;
    int gettingStartedRuns = 0;
    int connectionSheetRuns = 0;

    int RunAccountAssistantSheet() override
    {
        ++accountRuns;
        return accountAssistant();
    }
    bool RunGettingStartedSheet() override
    {
        ++gettingStartedRuns;
        return gettingStarted();
    }
    bool RunConnectionSheet() override
    {
        ++connectionSheetRuns;
        return connectionSheet();
    }
};

// A connection set whose count the test sets directly; SetCount lets a script change it while
// Start runs.
class CountedConnections : public CConnectionSet {
public:
    explicit CountedConnections(std::size_t count) : m_count(count) {}
    std::size_t GetCount() const override { return m_count; }
    void SetCount(std::size_t count) { m_count = count; }

private:
    std::size_t m_count;
};

class AssistantSessionTest : public testing::Test {
protected:
    CRegistrySandbox m_registry{L"QuorvexAssistantTest"};
    // Counts each update-all message that reaches this window, once Pump has dispatched it.
    CMessageWindow m_mainWindow{kMsgUpdateAll, [this](WPARAM, LPARAM) { ++updateAllPosts; }};
    int updateAllPosts = 0;
    // Both pointers are non-owning: the engine owns the objects, and the pointers let scripts
    // reach them after the hand-over.
    ScriptedWindows* windows = nullptr;

    CountedConnections* counted = nullptr;

    std::unique_ptr<CQuorvex> MakeEngine(std::size_t connections = 0)
    {
        auto engine = std::make_unique<CQuorvex>();
        // The set and the scripted windows are handed over before Initialize, so the engine starts
        // with them.
        auto set = std::make_unique<CountedConnections>(connections);
        counted = set.get();
        engine->SetConnections(std::move(set));
        auto scripted = std::make_unique<ScriptedWindows>();
        windows = scripted.get();
        engine->SetSetupWindows(std::move(scripted));
        EXPECT_TRUE(engine->Initialize());
        // Written after Initialize, so every test starts with the same Startup option.
        CRegistry::WriteNumber(L"Options", L"Startup", 0);
        return engine;
    }

    // A running engine with its current identity saved as the registry's.
    std::unique_ptr<CQuorvex> MakeRunningEngine()
    {
        auto engine = MakeEngine(1);
        engine->SetMainWindow(m_mainWindow.Get());
        // Loading the profile gives the engine a current identity. Its user name "before" is
        // saved, so tests can tell stored changes from in-memory ones.
        engine->LoadProfile();
        EXPECT_NE(engine->GetCurrentIdentity(), nullptr);
        engine->GetCurrentIdentity()->SetUserName(L"before");
        EXPECT_TRUE(engine->GetProfile().SaveIdentities());
        // Resume leaves the engine running with a suspend count of 0.
        engine->Resume();
        return engine;
    }

    // What an "add" assistant leaves behind: a new account in the dynamic
    // DNS list and a changed identity.
    static void CreateAccount(CQuorvex& engine)
    {
        CIdentity* identity = engine.GetCurrentIdentity();
        CServers* list = identity->GetList(2);
        list->AppendChild(std::make_unique<tree_test::TestAccount>(list, L"new-account"));
        identity->SetUserName(L"after");
    }

    static std::wstring StoredUserName(const CQuorvex& engine)
    {
        // Reads the registry, not memory, so it shows only what was saved.
        return CRegistry::ReadString(L"Identities\\" + engine.GetCurrentIdentity()->GetLiteralName(), L"UserName",
                                     L"");
    }

    static bool AccountStored(const CQuorvex& engine)
    {
        return CRegistry::SubKeyExists(L"Identities\\" + engine.GetCurrentIdentity()->GetLiteralName() +
                                           L"\\Dynamic DNS Services",
                                       L"new-account");
    }

    // Dispatches pending messages for a short time, so posted update-all messages get counted.
    static void Pump() { ui_driver::PumpFor(std::chrono::milliseconds(50)); }
};

TEST_F(AssistantSessionTest, AFinishedAccountAssistantRunsSuspendedAndSavesWhatItCreated)
{
    auto engine = MakeRunningEngine();
    int suspendedDuringRun = -1;
    windows->accountAssistant = [&] {
        // Taken during the run, to prove the assistant ran with the engine suspended exactly once.
        suspendedDuringRun = engine->GetSuspendCount();
        CreateAccount(*engine);
        return kFinished;
    };
    EXPECT_EQ(engine->RunAccountAssistant(), kFinished);
    EXPECT_EQ(suspendedDuringRun, 1);
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_TRUE(engine->IsEnabled());
    EXPECT_EQ(StoredUserName(*engine), L"after");
    EXPECT_TRUE(AccountStored(*engine));
    Pump();
    // Exactly one update-all post follows a finished run.
    EXPECT_EQ(updateAllPosts, 1);
}

TEST_F(AssistantSessionTest, ACancelledAccountAssistantLeavesTheConfigurationAsItWas)
{
    auto engine = MakeRunningEngine();
    windows->accountAssistant = [&] {
        CreateAccount(*engine);
        return kCancelled;
    };
    EXPECT_EQ(engine->RunAccountAssistant(), kCancelled);
    // Neither stored nor kept in memory.
    EXPECT_EQ(StoredUserName(*engine), L"before");
    EXPECT_FALSE(AccountStored(*engine));
    ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    EXPECT_EQ(engine->GetCurrentIdentity()->GetUserName(), L"before");
    EXPECT_EQ(engine->GetCurrentIdentity()->GetList(2)->FindChild(L"new-account"), nullptr);
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    Pump();
    // A cancelled run also posts one update-all.
    EXPECT_EQ(updateAllPosts, 1);
}

TEST_F(AssistantSessionTest, WithoutAnIdentityTheAccountAssistantOnlySaysSo)
{
    auto engine = MakeEngine(1);
    engine->Resume();
    ASSERT_EQ(engine->GetCurrentIdentity(), nullptr);
    int result = 0;
    std::wstring text;
    // The call runs while the second function, on another thread, waits for the UI thread's
    // message box and confirms it with IDOK. Without that, the modal box would block the test.
    ui_driver::RunWhileModal([&] { result = engine->RunAccountAssistant(); },
                             [&](DWORD uiThread) {
                                 HWND box = nullptr;
                                 text = ui_driver::WaitForMessageBoxText(uiThread, &box);
                                 PostMessageW(box, WM_COMMAND, IDOK, 0);
                             });
    EXPECT_EQ(text, L"This feature is disabled because there is no available identity.");
    EXPECT_EQ(result, kCancelled);
    // The assistant sheet is never opened, and the engine is left unsuspended.
    EXPECT_EQ(windows->accountRuns, 0);
    EXPECT_EQ(engine->GetSuspendCount(), 0);
}

TEST_F(AssistantSessionTest, GettingStartedResumesAndShowsTheStatusOnlyWhenFinished)
{
    auto engine = MakeRunningEngine();
    // The script succeeds only when the engine is suspended exactly once during it, so a true
    // result also proves the suspension.
    windows->gettingStarted = [&] { return engine->GetSuspendCount() == 1; };
    EXPECT_TRUE(engine->RunGettingStarted());
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_TRUE(engine->GetStatusView().IsShown());

    // The status view is hidden first, so the later check shows the cancelled run did not bring it
    // back.
    engine->ShowStatusWindow(false);
    windows->gettingStarted = [] { return false; };
    EXPECT_FALSE(engine->RunGettingStarted());
    // Asleep until the wake-up command.
    EXPECT_EQ(engine->GetSuspendCount(), 1);
    // The engine is disabled and says so in the tray tooltip; the stream prints the tooltip when
    // the check fails.
    EXPECT_FALSE(engine->IsEnabled());
    EXPECT_NE(engine->GetTrayIcon().GetTooltip().find(L"Disabled"), std::wstring::npos)
        << testing::PrintToString(engine->GetTrayIcon().GetTooltip());
    EXPECT_FALSE(engine->GetStatusView().IsShown());
}

TEST_F(AssistantSessionTest, TheFirstStartRunsGettingStartedAndEndsWhenItIsCancelled)
{
    {
        // With zero connections Start runs Getting Started. The default script cancels it, so
        // Start fails.
        auto engine = MakeEngine();
        EXPECT_FALSE(engine->Start(nullptr, L""));
        EXPECT_EQ(windows->gettingStartedRuns, 1);
    }
    {
        auto engine = MakeEngine();
        windows->gettingStarted = [] { return true; };
        ASSERT_TRUE(engine->Start(nullptr, L""));
        EXPECT_EQ(windows->gettingStartedRuns, 1);
        EXPECT_TRUE(engine->IsEnabled());
        EXPECT_EQ(engine->GetSuspendCount(), 0);
        EXPECT_TRUE(engine->GetStatusView().IsShown());
    }
    {
        // Something is configured: no assistant.
        auto engine = MakeEngine(1);
        ASSERT_TRUE(engine->Start(nullptr, L""));
        EXPECT_EQ(windows->gettingStartedRuns, 0);
        EXPECT_TRUE(engine->IsEnabled());
    }
}

TEST_F(AssistantSessionTest, ItemsWithoutAConnectionOpenTheConnectionSheetAndStartOnlyOnceOneIsChosen)
{
    // An identity "Home" with one DNS server item is written before the engine starts, while the
    // connection set stays empty.
    CRegistry::WriteString(L"Identities", L"", L"Home");
    CRegistry::WriteString(L"Identities\\Home\\DNS Servers\\ns1.example.net\\example.net", L"Connectoid", L"");
    {
        auto engine = MakeEngine();
        EXPECT_FALSE(engine->Start(nullptr, L""));
        EXPECT_EQ(windows->gettingStartedRuns, 0);
        // The connection sheet runs instead of Getting Started, and because it cancels, Start
        // fails.
        EXPECT_EQ(windows->connectionSheetRuns, 1);
    }
    {
        auto engine = MakeEngine();
        windows->connectionSheet = [this] {
            // The script supplies a connection before it returns, and only then does Start succeed
            // and enable the engine.
            counted->SetCount(1);
            return true;
        };
        ASSERT_TRUE(engine->Start(nullptr, L""));
        EXPECT_EQ(windows->connectionSheetRuns, 1);
        EXPECT_TRUE(engine->IsEnabled());
    }
}

}  // namespace
