// The Account Assistant and the Getting Started assistant driven page by
// page: the server types and what a list's assistant answers, another
// account, the configuration choice and its refusals, the connection and
// account pages that need something configured, Cancel at the first start.
// Every page is photographed in English and in German.

#include "ui/AccountWizardSheet.h"
#include "ui/GetStartedWizardSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/Identity.h"
#include "config/Registry.h"
#include "config/ItemWindows.h"
#include "config/Servers.h"
#include "tests/support/AssistantDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/FileDialogDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/UiEngine.h"
#include "ui/QxSetupWindows.h"
#include "ui/UiResources.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"

using namespace ui_driver;
using namespace assistant_driver;

namespace {

// A connection set whose count a test or a played sheet sets directly, to pretend connections
// exist.
class SettableConnections : public CConnectionSet {
public:
    std::size_t GetCount() const override { return count; }
    std::size_t count = 0;
};

// A status view whose row count is set directly, to pretend configured items exist.
class SettableStatus : public CStatusView {
public:
    std::size_t GetItemCount() const override { return rows; }
    std::size_t rows = 0;
};

// The lists' own assistants: each run answers the next scripted result.
class ScriptedItemWindows : public CItemWindows {
public:
    bool EditProperties(CItem&, int) override { return false; }
    void ShowInformation(CItem&) override {}
    // The static_cast requires every list passed in to be a CServers. Each call records the list's
    // server type and whether the outer sheet was hidden at that moment, then answers the next
    // scripted result.
    int RunAssistant(CItem& list) override
    {
        listTypes.push_back(static_cast<CServers&>(list).GetServerType());
        // Records false when no outer sheet was set, as in the cancel test.
        outerHidden.push_back(outer && !IsWindowVisible(outer->GetHwnd()));
        // Once the script is used up, every call answers -1, which the assistant rules treat as
        // staying on the page.
        if (results.empty())
            return -1;
        const int result = results.front();
        // Results are taken first in, first out, in the order the test scripted them.
        results.erase(results.begin());
        return result;
    }

    std::vector<int> results;
    std::vector<int> listTypes;
    std::vector<bool> outerHidden;
    // Set by a test to the sheet whose visibility is checked while a list's assistant runs.
    const CWizardSheet* outer = nullptr;
};

// The program's windows, but the connection sheet and the Account
// Assistant only play that the user configured one connection or item.
class PlayedSetupWindows : public CQxSetupWindows {
public:
    // The references point at the settable parts that MakeWiredEngine hands to the same engine, so
    // the played sheets change what the engine counts.
    PlayedSetupWindows(CQuorvex& engine, SettableConnections& connections, SettableStatus& status)
        : CQxSetupWindows(engine), m_connections(connections), m_status(status)
    {
    }
    // No sheet is shown; one configured connection is reported, which is enough to enable Next on
    // the connection page.
    bool RunConnectionSheet() override
    {
        m_connections.count = 1;
        return true;
    }
    // One status row stands for an item created, and the sheet reports finished without being
    // shown.
    int RunAccountAssistantSheet() override
    {
        m_status.rows = 1;
        return CWizardSheet::kFinished;
    }

private:
    SettableConnections& m_connections;
    SettableStatus& m_status;
};

class AssistantsTest : public UiEngineTest {
protected:
    // Each test starts with a wired engine that has loaded its profile and been resumed.
    void SetUp() override
    {
        MakeWiredEngine();
        engine->LoadProfile();
        engine->Resume();
    }

    // A new engine with the settable parts and the played windows.
    void MakeWiredEngine()
    {
        engine = MakeEngine();
        // The startup entry lives under the test registry's company key, next to the test's other
        // settings.
        engine->SetStartupEntry(CStartupEntry(m_registry.CompanyKey() + L"\\Run"));
        // Each part is created here, its raw pointer is kept for the test, and ownership then
        // moves to the engine; the pointers are valid only while this engine lives.
        auto connectionSet = std::make_unique<SettableConnections>();
        connections = connectionSet.get();
        engine->SetConnections(std::move(connectionSet));
        auto statusView = std::make_unique<SettableStatus>();
        status = statusView.get();
        engine->SetStatusView(std::move(statusView));
        auto windows = std::make_unique<ScriptedItemWindows>();
        itemWindows = windows.get();
        engine->SetItemWindows(std::move(windows));
        // Built last, from the raw pointers just taken, so the played sheets write to the very
        // objects the engine now owns.
        engine->SetSetupWindows(std::make_unique<PlayedSetupWindows>(*engine, *connections, *status));
    }

    void TearDown() override
    {
        // The engine goes first, which also ends the raw part pointers; then the German resources,
        // if a test loaded them.
        engine.reset();
        german.reset();
    }

    // Photographs the assistant's current page once it has settled.
    static void Shoot(const std::wstring& name)
    {
        // Gives the page time to finish drawing before the picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_TRUE(SaveScreenshot(name)) << testing::PrintToString(name);
    }

    // Keeps German pictures apart from English ones: "account-done" becomes "account-done-de".
    static std::wstring Suffix(bool inGerman) { return inGerman ? L"-de" : L""; }

    // The Account Assistant from its welcome to its completion page, with
    // another account and then Finish.
    INT_PTR WalkAccountAssistant(bool inGerman)
    {
        CAccountWizardSheet sheet(*engine);
        itemWindows->outer = &sheet;
        // By the assistant rules: -1 (no assistant) stays on the page, 12325 (items created) moves
        // to the completion page, 0 (Back) stays, and 12325 completes again.
        itemWindows->results = {-1, 12325, 0, 12325};
        INT_PTR result = 0;
        RunWhileModal([&] { result = sheet.DoModal(nullptr); },
                      [&](DWORD) {
                          const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                          ASSERT_TRUE(WaitForPage(window, kBigTitle));
                          EXPECT_EQ(WindowText(window), LoadResourceString(IDS_ACCOUNT_ASSISTANT));
                          // On the welcome page the Cancel button reads Close.
                          EXPECT_TRUE(WaitForCancelText(window, LoadResourceString(IDS_CLOSE)));
                          Shoot(L"account-welcome" + Suffix(inGerman));
                          PressNext(window);

                          HWND page = WaitForPage(window, IDC_SERVER_TYPE_LIST);
                          ASSERT_TRUE(page);
                          const HWND list = GetDlgItem(page, IDC_SERVER_TYPE_LIST);
                          // Five server types, with the second one preselected.
                          EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
                          EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);   // the dynamic DNS services
                          Shoot(L"account-server-type" + Suffix(inGerman));

                          // No assistant for that list (-1): the page stays, shown again.
                          PressNext(window);
                          // Waits for the first recorded assistant run, then gives the sheet 200
                          // ms to act on its answer before checking that the page stayed.
                          WaitForWindow([&]() -> HWND { return itemWindows->listTypes.size() == 1 ? window : nullptr; });
                          std::this_thread::sleep_for(std::chrono::milliseconds(200));
                          EXPECT_EQ(CurrentPage(window), page);
                          EXPECT_TRUE(IsWindowVisible(window));

                          // Items created: the completion page, Finish until "another" is ticked.
                          PressNext(window);
                          page = WaitForPage(window, IDC_ANOTHER_ACCOUNT);
                          ASSERT_TRUE(page);
                          EXPECT_TRUE(IsWindowVisible(window));
                          Shoot(L"account-done" + Suffix(inGerman));
                          // Ticking another account turns Finish into Next, as in
                          // DonePageButtons(true).
                          SetCheck(page, IDC_ANOTHER_ACCOUNT, true);
                          ASSERT_TRUE(WaitForNextEnabled(window));
                          Shoot(L"account-done-another" + Suffix(inGerman));
                          PressNext(window);

                          // Back on the server types, choose the FTP servers; that
                          // assistant goes back (0) first, then creates its items.
                          page = WaitForPage(window, IDC_SERVER_TYPE_LIST);
                          ASSERT_TRUE(page);
                          // Selects the third server type, so the next two runs record a different
                          // type than the first two.
                          SendMessageW(GetDlgItem(page, IDC_SERVER_TYPE_LIST), LB_SETCURSEL, 2, 0);
                          PressNext(window);
                          // Three runs recorded means the third answer, 0, has arrived; the page
                          // must still be the server types.
                          WaitForWindow([&]() -> HWND { return itemWindows->listTypes.size() == 3 ? window : nullptr; });
                          std::this_thread::sleep_for(std::chrono::milliseconds(200));
                          EXPECT_EQ(CurrentPage(window), page);
                          // The fourth run answers 12325 and leads to the completion page again.
                          PressNext(window);
                          ASSERT_TRUE(WaitForPage(window, IDC_ANOTHER_ACCOUNT));
                          std::this_thread::sleep_for(std::chrono::milliseconds(200));
                          PressFinish(window);
                      });
        return result;
    }

    // The Getting Started assistant from its welcome to the page about
    // getting an account, with a fresh installation.
    static void WalkToConnections(HWND window, const std::wstring& suffix)
    {
        ASSERT_TRUE(WaitForExteriorPage(window));
        EXPECT_TRUE(WaitForCancelText(window, LoadResourceString(IDS_CLOSE)));
        Shoot(L"getting-started-welcome" + suffix);
        PressNext(window);

        const HWND page = WaitForPage(window, IDC_CONFIG_FRESH);
        ASSERT_TRUE(page);
        // Fresh is preselected, and the file field is disabled until the import is ticked.
        EXPECT_EQ(SendMessageW(GetDlgItem(page, IDC_CONFIG_FRESH), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CONFIG_FILE)));
        // The import is ticked only to photograph the enabled field; the walk then goes on with a
        // fresh installation.
        SetCheck(page, IDC_CONFIG_IMPORT, true);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_CONFIG_FILE)));
        Shoot(L"getting-started-what-config" + suffix);
        ChooseFreshInstallation(window);

        // This page appears only without a customisation name, as in GetStartedPages(L"").
        ASSERT_TRUE(WaitForPage(window, IDC_DYNDNS_LINK));
        Shoot(L"getting-started-get-dyndns" + suffix);
        PressNext(window);
    }

    // A page that needs something configured: no Next and the action as
    // the default button with the focus, until the action has run.
    static void ConfigureOnPage(DWORD uiThread, HWND window, int actionId, int stateId, const std::wstring& shot)
    {
        const HWND page = WaitForPage(window, actionId);
        ASSERT_TRUE(page);
        // Waits until the page has filled in its state text, so the checks below see the page as
        // set up.
        WaitForWindow([&]() -> HWND { return ControlText(page, stateId).empty() ? nullptr : page; });
        EXPECT_FALSE(IsNextEnabled(window));
        // The low word of DM_GETDEFID is the default button's id; the high word carries only a
        // flag.
        EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), actionId);
        GUITHREADINFO focus{};
        focus.cbSize = sizeof focus;
        // Focus belongs to a thread, so it is read from the assistant's thread and not from the
        // calling one.
        GetGUIThreadInfo(uiThread, &focus);
        EXPECT_EQ(focus.hwndFocus, GetDlgItem(page, actionId));
        Shoot(shot);
        if (actionId == IDC_SETUP_CONNECTION)
            PressSetupConnection(window);
        else
            PressAccountAssistant(window);
        // The played sheet has just set the count to 1, and GetRequirementPageState(1) enables
        // Next.
        ASSERT_TRUE(WaitForNextEnabled(window));
        EXPECT_EQ(LOWORD(SendMessageW(window, DM_GETDEFID, 0, 0)), kNextButton);
        Shoot(shot + L"-done");
    }

    // From the connection page to Finish.
    static void WalkToFinish(DWORD uiThread, HWND window, const std::wstring& suffix)
    {
        ConfigureOnPage(uiThread, window, IDC_SETUP_CONNECTION, IDC_CONNECTION_STATE,
                        L"getting-started-setup-connection" + suffix);
        PressNext(window);
        ConfigureOnPage(uiThread, window, IDC_RUN_ACCOUNT_ASSISTANT, IDC_ACCOUNT_STATE,
                        L"getting-started-setup-account" + suffix);
        PressNext(window);
        // The last page, like the welcome, is an exterior page.
        ASSERT_TRUE(WaitForExteriorPage(window));
        Shoot(L"getting-started-ready" + suffix);
        PressFinish(window);
    }

    // The engine's Getting Started assistant walked to Finish; its answer.
    bool WalkGettingStarted(const std::wstring& suffix)
    {
        // The status window is hidden first, so the first-start test can check that Finish shows
        // it again.
        engine->ShowStatusWindow(false);
        bool finished = false;
        RunWhileModal([&] { finished = engine->RunGettingStarted(); },
                      [&](DWORD uiThread) {
                          const HWND window = WaitForAssistant(uiThread, LoadResourceString(IDS_GETTING_STARTED));
                          ASSERT_TRUE(window);
                          WalkToConnections(window, suffix);
                          WalkToFinish(uiThread, window, suffix);
                      });
        return finished;
    }

    std::unique_ptr<CQuorvex> engine;
    SettableConnections* connections = nullptr;
    SettableStatus* status = nullptr;
    ScriptedItemWindows* itemWindows = nullptr;
    std::optional<CGermanResources> german;
};

TEST_F(AssistantsTest, AccountAssistantRunsTheChosenListsAssistantsUntilFinished)
{
    EXPECT_EQ(WalkAccountAssistant(false), CWizardSheet::kFinished);
    // Four runs, two for each chosen list: the type recorded for the second entry, then the one
    // for the third.
    EXPECT_EQ(itemWindows->listTypes, (std::vector<int>{2, 2, 3, 3}));
    // The Account Assistant hid itself while each list's assistant ran.
    EXPECT_EQ(itemWindows->outerHidden, (std::vector<bool>{true, true, true, true}));
}

TEST_F(AssistantsTest, AccountAssistantEndsCancelledWhenAListsAssistantIsCancelled)
{
    CAccountWizardSheet sheet(*engine);
    // The single answer 2 means cancelled, so the sheet ends at the first list's assistant; outer
    // is not set here.
    itemWindows->results = {2};
    INT_PTR result = 0;
    RunWhileModal([&] { result = sheet.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                      ASSERT_TRUE(WaitForPage(window, kBigTitle));
                      PressNext(window);
                      ASSERT_TRUE(WaitForPage(window, IDC_SERVER_TYPE_LIST));
                      // This Next runs the list's assistant once; its answer of 2 ends the sheet
                      // with no further clicks.
                      PressNext(window);
                  });
    EXPECT_EQ(result, CWizardSheet::kCancelled);
    EXPECT_EQ(itemWindows->listTypes, (std::vector<int>{2}));
}

// Through the engine, as at the first start: every page needs what it asks
// for before Next, and Finish shows the status window.
TEST_F(AssistantsTest, GettingStartedNeedsAConnectionAndAnItemBeforeItCanBeFinished)
{
    EXPECT_TRUE(WalkGettingStarted(L""));
    // Finishing leaves the engine with no suspension pending.
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_TRUE(engine->GetStatusView().IsShown());
}

TEST_F(AssistantsTest, CancellingGettingStartedAnswersFalseAndLeavesTheEngineAsleep)
{
    // Starts true, so a false result can only come from RunGettingStarted.
    bool finished = true;
    RunWhileModal([&] { finished = engine->RunGettingStarted(); },
                  [&](DWORD uiThread) {
                      const HWND window = WaitForAssistant(uiThread, LoadResourceString(IDS_GETTING_STARTED));
                      ASSERT_TRUE(window);
                      ASSERT_TRUE(WaitForExteriorPage(window));
                      PressCancel(window);
                  });
    EXPECT_FALSE(finished);
    // The cancelled first start leaves one suspension and the engine disabled.
    EXPECT_EQ(engine->GetSuspendCount(), 1);
    EXPECT_FALSE(engine->IsEnabled());
}

// The import needs an existing configuration file: a blank or a missing
// name is refused with the field emptied; a file chosen with "Browse..."
// that is no configuration says why, and the assistant stays.
TEST_F(AssistantsTest, ImportingRefusesMissingAndUnreadableSettingFiles)
{
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    const std::wstring notConfiguration = [] {
        wchar_t folder[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, folder);
        return std::wstring(folder) + L"qx-not-settings-" + std::to_wstring(GetCurrentProcessId()) + L".qcf";
    }();
    {
        const UniqueFile file(CreateFileW(notConfiguration.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        // "just text\r\n" is 9 characters plus CR and LF, 11 bytes in all: readable as a file, but
        // no configuration.
        WriteFile(file.get(), "just text\r\n", 11, &written, nullptr);
    }
    // Unlike the non-administrator test, which passes false and a name, this sheet keeps the
    // import choice enabled and has no customisation.
    CGetStartedWizardSheet sheet(*engine, {true, L""});
    std::vector<std::wstring> refusals;
    std::vector<std::wstring> fieldsAfter;
    std::wstring filter;
    std::wstring browsed;
    RunWhileModal([&] { sheet.DoModal(nullptr); },
                  [&](DWORD uiThread) {
                      const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                      ASSERT_TRUE(WaitForExteriorPage(window));
                      PressNext(window);
                      const HWND page = WaitForPage(window, IDC_CONFIG_IMPORT);
                      ASSERT_TRUE(page);
                      SetCheck(page, IDC_CONFIG_IMPORT, true);
                      // One refused attempt: Next raises a message box, its text is kept, it is
                      // dismissed with OK, and after 200 ms the field's text is recorded and the
                      // page must not have changed.
                      const auto next = [&] {
                          PressNext(window);
                          HWND box = nullptr;
                          refusals.push_back(WaitForMessageBoxText(uiThread, &box));
                          // Posting, not sending, so the script does not wait on the message box's
                          // own handling.
                          PostMessageW(box, WM_COMMAND, IDOK, 0);
                          std::this_thread::sleep_for(std::chrono::milliseconds(200));
                          fieldsAfter.push_back(ControlText(page, IDC_CONFIG_FILE));
                          EXPECT_EQ(CurrentPage(window), page);
                      };
                      // A blank name, then a name of a file that does not exist; only the second
                      // is photographed.
                      for (const wchar_t* name : {L"", L"C:\\no\\such\\settings.qcf"}) {
                          SetControlText(page, IDC_CONFIG_FILE, name);
                          if (*name)
                              Shoot(L"getting-started-import");
                          next();
                      }

                      PostClick(page, IDC_CONFIG_BROWSE);
                      const HWND dialog = WaitForWindow([&]() -> HWND {
                          // Message boxes share the #32770 dialog class, so the window found must
                          // also be confirmed as a file dialog.
                          const HWND found = FindThreadWindow(uiThread, L"#32770", window);
                          return found && file_dialog_driver::IsFileDialog(found) ? found : nullptr;
                      });
                      ASSERT_TRUE(dialog);
                      filter = file_dialog_driver::CurrentFilter(dialog);
                      file_dialog_driver::Answer(dialog, notConfiguration);
                      // Waits until the dialog's answer has been written into the field before
                      // reading it back.
                      WaitForWindow([&]() -> HWND {
                          return ControlText(page, IDC_CONFIG_FILE).empty() ? nullptr : page;
                      });
                      browsed = ControlText(page, IDC_CONFIG_FILE);
                      next();
                      // Cancels after the third refusal, so DoModal returns and the checks below
                      // can run.
                      PressCancel(window);
                  });
    DeleteFileW(notConfiguration.c_str());
    const std::wstring blank = LoadResourceString(IDS_FILE_NAME_BLANK);
    EXPECT_EQ(filter, L"Quorvex Configuration File (*.qcf)");
    EXPECT_EQ(browsed, notConfiguration);
    // Three refusals: the blank and the missing name both get the blank-name text, and the chosen
    // non-configuration gets the bad-file text.
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals[0], blank);
    EXPECT_EQ(refusals[1], blank);
    EXPECT_EQ(refusals[2], LoadResourceString(IDS_IMPORT_BAD_FILE));
    // Only a missing file empties the field.
    EXPECT_EQ(fieldsAfter, (std::vector<std::wstring>{L"", L"", notConfiguration}));
}

// A user who is not an administrator cannot choose the import; a
// customised installation has no page about getting an account.
TEST_F(AssistantsTest, NonAdministratorsCannotImportAndCustomisedInstallationsSkipTheAccountPage)
{
    CGetStartedWizardSheet sheet(*engine, {false, L"ACME"});
    bool importEnabled = true;
    bool landedOnConnections = false;
    RunWhileModal([&] { sheet.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                      ASSERT_TRUE(WaitForExteriorPage(window));
                      PressNext(window);
                      const HWND page = WaitForPage(window, IDC_CONFIG_IMPORT);
                      ASSERT_TRUE(page);
                      // Recorded on the assistant's side and checked after the sheet has closed.
                      importEnabled = IsWindowEnabled(GetDlgItem(page, IDC_CONFIG_IMPORT));
                      Shoot(L"getting-started-what-config-user");
                      PressNext(window);
                      // With a customisation name, Next leads straight to the connection page,
                      // with no page about getting an account.
                      landedOnConnections = WaitForPage(window, IDC_SETUP_CONNECTION) != nullptr;
                      PressCancel(window);
                  });
    EXPECT_FALSE(importEnabled);
    EXPECT_TRUE(landedOnConnections);
}

// The first start with nothing configured: the settings of a file taken
// over in the assistant are the program's configuration from then on.
TEST_F(AssistantsTest, AtTheFirstStartTheImportedSettingsAreLoadedBeforeTheAssistantGoesOn)
{
    const std::wstring file = [] {
        wchar_t folder[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, folder);
        return std::wstring(folder) + L"qx-assistants-" + std::to_wstring(GetCurrentProcessId()) + L".qcf";
    }();
    // Builds an exported configuration with one identity, Work, then clears the registry and
    // replaces the engine, so Start finds nothing configured and opens the assistant.
    WriteIdentities({L"Work"}, L"Work");
    engine->LoadProfile();
    // The test needs the export to answer 0 before the registry is cleared.
    ASSERT_EQ(engine->RunExport(file, IDS_WAIT_EXPORT), 0u);
    m_registry.Clear();
    engine.reset();
    MakeWiredEngine();

    bool started = false;
    std::wstring identityAfterImport;
    RunWhileModal([&] { started = engine->Start(m_mainWindow.Get(), L""); },
                  [&](DWORD uiThread) {
                      const HWND window = WaitForAssistant(uiThread, LoadResourceString(IDS_GETTING_STARTED));
                      ASSERT_TRUE(window);
                      ASSERT_TRUE(WaitForExteriorPage(window));
                      PressNext(window);
                      const HWND page = WaitForPage(window, IDC_CONFIG_IMPORT);
                      ASSERT_TRUE(page);
                      SetCheck(page, IDC_CONFIG_IMPORT, true);
                      SetControlText(page, IDC_CONFIG_FILE, file);
                      PressNext(window);
                      // The import loads the settings before this page appears, which may take
                      // longer than the default wait.
                      ASSERT_TRUE(WaitForPage(window, IDC_DYNDNS_LINK, std::chrono::seconds(20)));
                      // Read while the assistant is still open, to show the imported settings are
                      // in place before Finish.
                      identityAfterImport = CRegistry::ReadString(L"Identities", L"", L"");
                      Shoot(L"getting-started-after-import");
                      PressNext(window);
                      // The "-import" suffix keeps these pictures apart from those of the fresh
                      // walk.
                      WalkToFinish(uiThread, window, L"-import");
                  });
    DeleteFileW(file.c_str());
    EXPECT_TRUE(started);
    EXPECT_EQ(identityAfterImport, L"Work");
    ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    EXPECT_EQ(engine->GetCurrentIdentity()->GetLiteralName(), L"Work");
    EXPECT_TRUE(engine->IsEnabled());
    EXPECT_TRUE(engine->GetStatusView().IsShown());
}

TEST_F(AssistantsTest, GermanPagesFitTheirTexts)
{
    // The German resources stay loaded for the whole test; TearDown unloads them after the engine
    // is gone.
    german.emplace();
    ASSERT_TRUE(german->IsLoaded());
    EXPECT_EQ(WalkAccountAssistant(true), CWizardSheet::kFinished);

    // Confirms that the strings now come from the German resources before the second walk.
    EXPECT_EQ(LoadResourceString(IDS_GETTING_STARTED), L"Assistent für die ersten Schritte");
    EXPECT_TRUE(WalkGettingStarted(L"-de"));
}

}  // namespace
