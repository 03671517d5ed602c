// The engine's side of the setup sheet: what OK stores and what Cancel
// leaves as it was, with a stand-in sheet that edits like the pages do.

#include "app/SetupSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/Quorvex.h"
#include "app/SetupSettings.h"
#include "app/SetupWindows.h"
#include "config/Identity.h"
#include "config/Registry.h"
#include "config/Servers.h"
#include "core/Messages.h"
#include "tests/config/RecordingItemTree.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"

namespace {

// Registry path of the Home identity's DNS list; the fixture stores two accounts under it, and the
// tests check which of those subkeys remain.
constexpr wchar_t kDnsList[] = L"Identities\\Home\\DNS Servers";

// The setup sheet: the test's edit runs while the engine waits for it.
class ScriptedSetupWindows : public CSetupWindows {
public:
    // RunSetupSheet counts each call and returns the edit's result, so an edit that returns true
    // acts as OK and one that returns false acts as Cancel.
    explicit ScriptedSetupWindows(std::function<bool(SetupSettings&)> edit) : m_edit(std::move(edit)) {}
    bool RunSetupSheet(SetupSettings& settings) override
    {
        ++runs;
        return m_edit(settings);
    }
    int runs = 0;

private:
    std::function<bool(SetupSettings&)> m_edit;
};

class SetupSessionTest : public testing::Test {
protected:
    // Seeds the sandboxed registry before any engine exists: one identity, Home, with two DNS
    // accounts, and a FailureDelay of 90. The tests can then tell stored values apart from the
    // values the sheet edits in.
    SetupSessionTest()
    {
        CRegistry::WriteString(L"Identities", L"", L"Home");
        CRegistry::WriteString(L"Identities\\Home", L"UserName", L"Ann");
        CRegistry::WriteString(std::wstring(kDnsList) + L"\\ns1.example.net", L"Login", L"ann");
        CRegistry::WriteString(std::wstring(kDnsList) + L"\\ns2.example.org", L"Login", L"bob");
        CRegistry::WriteNumber(L"Options", L"FailureDelay", 90);
    }

    // The engine with the sheet; the sheet's edit sees the engine's tree.
    void MakeEngine(std::function<bool(CQuorvex&, SetupSettings&)> edit)
    {
        engine = std::make_unique<CQuorvex>();
        ASSERT_TRUE(engine->Initialize());
        engine->SetMainWindow(m_mainWindow.Get());
        // The lambda captures the raw engine pointer, so the edit works on the same engine that is
        // running the sheet; that engine lives until the fixture is destroyed.
        CQuorvex* running = engine.get();
        auto windows = std::make_unique<ScriptedSetupWindows>(
            [running, edit](SetupSettings& settings) { return edit(*running, settings); });
        // Kept as a raw pointer after the engine takes ownership, so the tests can read runs; it
        // is valid only while engine lives.
        sheet = windows.get();
        engine->SetSetupWindows(std::move(windows));
        // Options are loaded before the profile, and the profile must produce a current identity,
        // or DnsList and EditTree would dereference null.
        ASSERT_TRUE(engine->LoadOptions());
        engine->LoadProfile();
        ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    }

    // Type 1 is the DNS list, as in the ServerListFactory table.
    CServers* DnsList() const { return engine->GetCurrentIdentity()->GetList(1); }

    // What the Services page does: delete an account, add one.
    static void EditTree(CQuorvex& engine)
    {
        CServers* list = engine.GetCurrentIdentity()->GetList(1);
        RecordingItemTree rows;
        // FindChild's result is dereferenced without a check, so ns1.example.net must still be in
        // the tree when EditTree runs.
        ASSERT_TRUE(list->DeleteChild(*list->FindChild(L"ns1.example.net"), rows));
        std::unique_ptr<CItem> added = list->CreateChild(L"ns3.example.com");
        ASSERT_NE(added, nullptr);
        list->AppendChild(std::move(added));
    }

    // Dispatches only the messages already queued, without waiting, so a kMsgUpdateAll posted
    // during RunSetup reaches m_mainWindow's handler.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    CRegistrySandbox m_registry{L"QuorvexSetupTest"};
    // Counts every kMsgUpdateAll the main window receives; both outcomes, OK and Cancel, expect
    // exactly one.
    CMessageWindow m_mainWindow{kMsgUpdateAll, [this](WPARAM, LPARAM) { ++updateAllPosts; }};
    int updateAllPosts = 0;
    std::unique_ptr<CQuorvex> engine;
    ScriptedSetupWindows* sheet = nullptr;
};

TEST_F(SetupSessionTest, CancelLeavesTreeAndOptionsAsTheyWereButResumesAndUpdates)
{
    SetupSettings seen;
    MakeEngine([&seen](CQuorvex& running, SetupSettings& settings) {
        // The engine is suspended exactly once while the sheet is open; after RunSetup the count
        // must be back at 0.
        EXPECT_EQ(running.GetSuspendCount(), 1);
        // Copied before any edit, to show that the sheet started from the engine's own values.
        seen = settings;
        EditTree(running);
        settings.options.failureDelay = 60;
        settings.reportAddresses = {L"ann@example.net"};
        return false;
    });
    CIdentity* identity = engine->GetCurrentIdentity();

    engine->RunSetup();
    Pump();

    EXPECT_EQ(sheet->runs, 1);
    EXPECT_EQ(seen.options.failureDelay, 90u);   // the sheet got the engine's values
    EXPECT_EQ(engine->GetCurrentIdentity(), identity);
    ASSERT_EQ(DnsList()->GetChildCount(), 2u);
    EXPECT_NE(DnsList()->FindChild(L"ns1.example.net"), nullptr);
    EXPECT_EQ(DnsList()->FindChild(L"ns3.example.com"), nullptr);
    EXPECT_EQ(engine->GetOptions().failureDelay, 90u);
    EXPECT_TRUE(engine->GetReportAddresses().empty());
    // The deleted account is still a registry subkey, showing that Cancel stored nothing.
    EXPECT_TRUE(CRegistry::SubKeyExists(kDnsList, L"ns1.example.net"));
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_EQ(updateAllPosts, 1);
}

TEST_F(SetupSessionTest, OkAppliesAndStoresOptionsAndTree)
{
    MakeEngine([](CQuorvex& running, SetupSettings& settings) {
        EditTree(running);
        settings.options.failureDelay = 60;
        settings.reportAddresses = {L"ann@example.net", L"bob@example.org"};
        return true;
    });

    engine->RunSetup();
    Pump();

    EXPECT_EQ(engine->GetOptions().failureDelay, 60u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"FailureDelay", 0), 60u);
    // Report addresses are stored as values named by their position counted from 1, so the value
    // "2" holds the second address.
    EXPECT_EQ(CRegistry::ReadString(L"Options\\ReportAddresses", L"2", L""), L"bob@example.org");
    EXPECT_FALSE(CRegistry::SubKeyExists(kDnsList, L"ns1.example.net"));
    EXPECT_TRUE(CRegistry::SubKeyExists(kDnsList, L"ns3.example.com"));
    EXPECT_TRUE(CRegistry::SubKeyExists(kDnsList, L"ns2.example.org"));
    // After ns1 is deleted and ns3 is added, the list holds ns2 and ns3, two children.
    EXPECT_EQ(DnsList()->GetChildCount(), 2u);
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_EQ(updateAllPosts, 1);
}

}  // namespace
