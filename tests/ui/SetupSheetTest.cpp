// The setup sheet on an engine with a stored identity: what the pages
// show, what OK stores, what a refusal and Cancel leave, and the Services
// page's Remove. Screenshots of every page, in English and in German.

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>

#include "app/QxLogFile.h"
#include "config/Identity.h"
#include "config/Servers.h"
#include "detection/Connections.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/UiEngine.h"
#include "ui/QxSetupWindows.h"
#include "ui/UiResources.h"
#include "util/Resources.h"
#include "util/UniqueHandle.h"

using namespace ui_driver;

namespace {

// Registry key of the Home identity's DNS list. Each subkey below it is an account, and each
// account's subkeys are its zones.
constexpr wchar_t kDnsList[] = L"Identities\\Home\\DNS Servers";

// Page positions in the sheet.
enum Page { kServices, kConnections, kUpdate, kNotifications, kOptions, kEvents, kProxy, kPageCount };

// Each test starts the engine on a registry seeded with one identity, two DNS accounts, a failure
// delay and one report address. It then drives the setup sheet from the driver thread.
class SetupSheetTest : public UiEngineTest {
protected:
    // The registry is written before the engine exists, so that LoadOptions and LoadProfile find
    // these values.
    void SetUp() override
    {
        // The key is written with an empty value name. The identity must then be found, as the
        // last assertion of SetUp checks.
        CRegistry::WriteString(L"Identities", L"", L"Home");
        CRegistry::WriteString(L"Identities\\Home", L"UserName", L"Ann");
        // ns1 gets one zone below it, so removing that account takes two tree rows away.
        CRegistry::WriteString(std::wstring(kDnsList) + L"\\ns1.example.net", L"Login", L"ann");
        CRegistry::WriteString(std::wstring(kDnsList) + L"\\ns1.example.net\\example.net", L"Connectoid", L"");
        CRegistry::WriteString(std::wstring(kDnsList) + L"\\ns2.example.org", L"Login", L"bob");
        // 90 is not a whole number of minutes, so showing it and storing it back changes it (see
        // the first test).
        CRegistry::WriteNumber(L"Options", L"FailureDelay", 90);
        CRegistry::WriteString(L"Options\\ReportAddresses", L"1", L"ann@example.net");

        engine = std::make_unique<CQuorvex>();
        engine->SetConnections(std::make_unique<CConnections>(engine->GetCycle()));
        engine->SetSetupWindows(std::make_unique<CQxSetupWindows>(*engine));
        ASSERT_TRUE(engine->Initialize());
        engine->SetMainWindow(m_mainWindow.Get());
        ASSERT_TRUE(engine->LoadOptions());
        engine->LoadProfile();
        ASSERT_NE(engine->GetCurrentIdentity(), nullptr);
    }

    void TearDown() override
    {
        // QxLog() is reached without the engine. Logging that a test turns on through the Events
        // page is therefore switched off here, before the next test.
        QxLog().SetEnabled(false);
        engine.reset();
        german.reset();
    }

    // Its entries are the DNS accounts seeded in SetUp, as the Remove test checks by name.
    CServers* DnsList() const { return engine->GetCurrentIdentity()->GetList(1); }

    // The sheet the setup command shows.
    static HWND WaitForSheet(DWORD uiThread)
    {
        // A property sheet is a dialog of the system class #32770. The first one owned by the UI
        // thread is taken.
        return WaitForWindow([uiThread] { return FindThreadWindow(uiThread, L"#32770"); });
    }

    static HWND ShowPage(HWND sheet, int index, int controlId)
    {
        // The page is chosen by index, with a null page handle. It is then found by one of its
        // controls, because a page's window exists only once it has been shown.
        PropSheet_SetCurSel(sheet, nullptr, index);
        return WaitForPage(sheet, controlId);
    }

    // The tree of the Services page, once it is filled.
    static HWND WaitForTree(HWND page)
    {
        const HWND tree = GetDlgItem(page, IDC_SETUP_TREE);
        // The wait's result is not checked, so a tree that never fills is returned as well, and
        // searches in it find no rows.
        WaitForWindow([tree]() -> HWND { return TreeView_GetCount(tree) > 0 ? tree : nullptr; });
        return tree;
    }

    // The row of a text below the row (its first level only).
    static HTREEITEM FindRow(HWND tree, HTREEITEM parent, const std::wstring& text)
    {
        // Only direct children of parent are compared. Deeper rows are never reached, and null is
        // returned when no child matches.
        for (HTREEITEM row = TreeView_GetChild(tree, parent); row; row = TreeView_GetNextSibling(tree, row)) {
            wchar_t buffer[256] = L"";
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = row;
            item.pszText = buffer;
            // Texts longer than the 255-character buffer are cut short and so never match.
            item.cchTextMax = 256;
            TreeView_GetItem(tree, &item);
            if (text == buffer)
                return row;
        }
        return nullptr;
    }

    // Every page in turn, each in a screenshot.
    static void ShootEveryPage(HWND sheet, const std::wstring& language)
    {
        // Indexed by the Page enum. The Connections page has no anchor control, so for it the loop
        // only pumps before the shot.
        const int anchors[kPageCount] = {IDC_SETUP_TREE, 0, IDC_UPDATE_DELAY_NUMBER, IDC_NOTIFY_LIST,
                                         IDC_OPTIONS_GLOBAL, IDC_EVENTS_LOG, IDC_PROXY_SOCKS};
        const wchar_t* names[kPageCount] = {L"services", L"connections", L"update", L"notifications",
                                            L"options", L"events", L"proxy"};
        for (int page = 0; page < kPageCount; ++page) {
            PropSheet_SetCurSel(sheet, nullptr, page);
            if (anchors[page]) {
                EXPECT_TRUE(WaitForPage(sheet, anchors[page])) << page;
            }
            // The Services tree is filled after the page appears. Without this wait the shot could
            // show an empty tree.
            if (page == kServices)
                WaitForTree(CurrentPage(sheet));
            // Gives the page time to paint before the screen is captured.
            PumpFor(std::chrono::milliseconds(300));
            // For example "setup-update-de".
            EXPECT_TRUE(SaveScreenshot(L"setup-" + std::wstring(names[page]) + L"-" + language));
        }
    }

    std::unique_ptr<CQuorvex> engine;
    // Emplaced only by the two-language test, and released in TearDown after the engine.
    std::optional<CGermanResources> german;
};

TEST_F(SetupSheetTest, FailureDelayShownInItsLargestUnitAndStoredBackOnOk)
{
    std::wstring number;
    LRESULT unit = -1;
    // The first function runs the modal sheet on the UI thread. The second drives it from another
    // thread, which receives the UI thread's id.
    RunWhileModal([&] { engine->RunSetup(); },
                  [&](DWORD uiThread) {
                      const HWND sheet = WaitForSheet(uiThread);
                      ASSERT_TRUE(sheet);
                      const HWND page = ShowPage(sheet, kUpdate, IDC_UPDATE_DELAY_NUMBER);
                      ASSERT_TRUE(page);
                      number = ControlText(page, IDC_UPDATE_DELAY_NUMBER);
                      unit = SendDlgItemMessageW(page, IDC_UPDATE_DELAY_UNIT, CB_GETCURSEL, 0, 0);
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    // Handles what the UI thread was sent as the sheet closed, before the results are checked.
    Pump();
    // 90 is shown as 1 with minutes selected (index 1). OK then stores 1 × 60 = 60, and the extra
    // 30 are lost.
    EXPECT_EQ(number, L"1");
    EXPECT_EQ(unit, 1);   // minutes
    EXPECT_EQ(engine->GetOptions().failureDelay, 60u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"FailureDelay", 0), 60u);
    // Closing the sheet leaves no suspension behind.
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_EQ(updateAllPosts, 1);
}

TEST_F(SetupSheetTest, SocksVersion5WithoutPasswordIsRefusedAndCancelChangesNothing)
{
    std::wstring refusal;
    HWND pageAfter = nullptr;
    HWND proxyPage = nullptr;
    RunWhileModal([&] { engine->RunSetup(); },
                  [&](DWORD uiThread) {
                      const HWND sheet = WaitForSheet(uiThread);
                      ASSERT_TRUE(sheet);
                      const HWND options = ShowPage(sheet, kOptions, IDC_OPTIONS_BALLOONS);
                      ASSERT_TRUE(options);
                      // Makes an unsaved change on another page, so that Cancel can be seen to
                      // discard it.
                      Click(options, IDC_OPTIONS_BALLOONS);
                      const HWND proxy = ShowPage(sheet, kProxy, IDC_PROXY_SOCKS);
                      ASSERT_TRUE(proxy);
                      proxyPage = proxy;
                      SetCheck(proxy, IDC_PROXY_SOCKS, true);
                      SendDlgItemMessageW(proxy, IDC_PROXY_TYPE, CB_SETCURSEL, 1, 0);
                      // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand.
                      // That is what lets the page enable the login fields, which the next checks
                      // rely on.
                      SendMessageW(proxy, WM_COMMAND, MAKEWPARAM(IDC_PROXY_TYPE, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(GetDlgItem(proxy, IDC_PROXY_TYPE)));
                      SetControlText(proxy, IDC_PROXY_SERVER, L"socks.example.net");
                      SetControlText(proxy, IDC_PROXY_USER, L"ann");
                      SetControlText(proxy, IDC_PROXY_PASSWORD, L"");
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(proxy, IDC_PROXY_PASSWORD)));
                      // OK is pressed from another page, so the refusal itself has to bring the
                      // proxy page back.
                      ShowPage(sheet, kUpdate, IDC_UPDATE_DELAY_NUMBER);
                      PressSheetButton(sheet, PSBTN_OK);
                      HWND box = nullptr;
                      // The message box belongs to the UI thread. It is answered by posting IDOK,
                      // then the driver waits until it has gone before reading the current page.
                      refusal = WaitForMessageBoxText(uiThread, &box);
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : sheet; });
                      // The sheet stays open on the page of the refusal.
                      pageAfter = CurrentPage(sheet);
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    Pump();
    EXPECT_EQ(refusal, LoadResourceString(IDS_PASSWORD_BLANK));
    EXPECT_EQ(pageAfter, proxyPage);
    EXPECT_EQ(engine->GetOptions().proxyType, 0u);
    EXPECT_EQ(engine->GetOptions().proxyServer, L"");
    // Balloons still have their default even though the box was clicked: Cancel kept nothing from
    // any page.
    EXPECT_EQ(engine->GetOptions().showBalloons, CQxOptions().showBalloons);
    EXPECT_EQ(engine->GetOptions().failureDelay, 90u);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"FailureDelay", 0), 90u);
    // Reading back the fallback 7 shows that no ProxyType value was written.
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"ProxyType", 7), 7u);   // nothing written
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    EXPECT_EQ(updateAllPosts, 1);
}

TEST_F(SetupSheetTest, LogFileThatCannotBeCreatedIsRefusedAndANewOneStartsAsUnicodeText)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    // The name includes the process id so that parallel runs do not share the file. It is deleted
    // first, so OK has to create it.
    const std::wstring logFile = std::wstring(folder) + L"qx-setup-log-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(logFile.c_str());

    std::wstring refusal;
    HWND pageAfter = nullptr;
    HWND eventsPage = nullptr;
    RunWhileModal([&] { engine->RunSetup(); },
                  [&](DWORD uiThread) {
                      const HWND sheet = WaitForSheet(uiThread);
                      ASSERT_TRUE(sheet);
                      eventsPage = ShowPage(sheet, kEvents, IDC_EVENTS_LOG);
                      ASSERT_TRUE(eventsPage);
                      SetCheck(eventsPage, IDC_EVENTS_LOG, true);
                      // A file in a folder that does not exist cannot be created, so OK is
                      // refused.
                      SetControlText(eventsPage, IDC_EVENTS_LOG_FILE, L"Z:\\no such folder\\quorvex.txt");
                      PressSheetButton(sheet, PSBTN_OK);
                      HWND box = nullptr;
                      refusal = WaitForMessageBoxText(uiThread, &box);
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : sheet; });
                      pageAfter = CurrentPage(sheet);
                      // The second OK, with a usable path, is accepted and closes the sheet.
                      SetControlText(eventsPage, IDC_EVENTS_LOG_FILE, logFile);
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    Pump();
    EXPECT_EQ(refusal, LoadResourceString(IDS_LOG_BAD_NAME));
    EXPECT_EQ(pageAfter, eventsPage);
    EXPECT_EQ(CRegistry::ReadString(L"Options\\Log", L"FileName", L""), logFile);
    // The share modes allow for the log still being open for writing when it is read here.
    UniqueFile file(CreateFileW(logFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    BYTE start[4] = {};
    DWORD read = 0;
    ReadFile(file.get(), start, sizeof start, &read, nullptr);
    ASSERT_GE(read, 2u);
    // FF FE is the UTF-16 little-endian byte order mark, which a new log file starts with.
    EXPECT_EQ(start[0], 0xFF);
    EXPECT_EQ(start[1], 0xFE);
    // The handle is closed first, because deleting a file that is open without delete sharing
    // fails.
    file.reset();
    DeleteFileW(logFile.c_str());
}

TEST_F(SetupSheetTest, RemoveAsksThenDeletesTheAccountAndItsRows)
{
    std::wstring question;
    HTREEITEM removedRow = nullptr;
    int rowsBefore = 0, rowsAfter = 0;
    RunWhileModal([&] { engine->RunSetup(); },
                  [&](DWORD uiThread) {
                      const HWND sheet = WaitForSheet(uiThread);
                      ASSERT_TRUE(sheet);
                      const HWND page = WaitForPage(sheet, IDC_SETUP_TREE);
                      ASSERT_TRUE(page);
                      const HWND tree = WaitForTree(page);
                      // The DNS Servers row is looked for among the children of the tree's first
                      // root row.
                      const HTREEITEM root = TreeView_GetRoot(tree);
                      const HTREEITEM dns = FindRow(tree, root, L"DNS Servers");
                      removedRow = FindRow(tree, dns, L"ns1.example.net");
                      ASSERT_TRUE(removedRow);
                      rowsBefore = static_cast<int>(TreeView_GetCount(tree));
                      TreeView_SelectItem(tree, removedRow);
                      // With an account row selected, Remove is enabled and Web Site is not.
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SETUP_REMOVE)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SETUP_WEB_SITE)));
                      // The click is posted, not sent. It opens a modal message box, and a send
                      // would block the driver thread until that box was answered.
                      PostMessageW(GetDlgItem(page, IDC_SETUP_REMOVE), BM_CLICK, 0, 0);
                      HWND box = nullptr;
                      question = WaitForMessageBoxText(uiThread, &box);
                      PostMessageW(box, WM_COMMAND, IDYES, 0);
                      // The row is removed after the answer arrives, so the driver waits until it
                      // can no longer be found.
                      WaitForWindow([&]() -> HWND { return FindRow(tree, dns, L"ns1.example.net") ? nullptr : tree; });
                      rowsAfter = static_cast<int>(TreeView_GetCount(tree));
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    Pump();
    EXPECT_EQ(question, LoadResourceString(IDS_CONFIRM_DELETE_ACCOUNT));
    // ns1.example.net and its zone example.net.
    EXPECT_EQ(rowsBefore - rowsAfter, 2);   // the account and its zone
    ASSERT_EQ(DnsList()->GetChildCount(), 1u);
    EXPECT_EQ(DnsList()->GetChild(0)->GetLiteralName(), L"ns2.example.org");
    // The registry key is removed as well, not just the tree row and the list entry.
    EXPECT_FALSE(CRegistry::SubKeyExists(kDnsList, L"ns1.example.net"));
}

TEST_F(SetupSheetTest, EveryPageInEnglishAndGerman)
{
    for (const wchar_t* language : {L"en", L"de"}) {
        if (std::wstring(language) == L"de") {
            // Loaded before the second run, so the sheet and LoadResourceString both use the
            // German texts.
            german.emplace();
            ASSERT_TRUE(german->IsLoaded());
        }
        std::wstring caption;
        RunWhileModal([&] { engine->RunSetup(); },
                      [&](DWORD uiThread) {
                          const HWND sheet = WaitForSheet(uiThread);
                          ASSERT_TRUE(sheet);
                          caption = WindowText(sheet);
                          ShootEveryPage(sheet, language);
                          PressSheetButton(sheet, PSBTN_CANCEL);
                      });
        // LoadResourceString follows the same loaded resources, so each language's caption is
        // compared with its own text.
        EXPECT_EQ(caption, LoadResourceString(IDS_SETUP_CAPTION)) << language;
    }
}

}  // namespace
