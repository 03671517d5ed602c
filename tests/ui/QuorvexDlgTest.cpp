// The main window with a real engine, real connections and the real tray
// icon: the icon follows a pass, the tray menu is built for the state, and
// the menu's commands reach the engine.

#include "ui/QuorvexDlg.h"

#include <commctrl.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "core/resource.h"
#include "detection/Connections.h"
#include "tests/app/EngineServices.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/AccessKeys.h"
#include "tests/ui/RecordingTrayIcon.h"
#include "ui/Localization.h"
#include "ui/StatusDlg.h"
#include "ui/UiResources.h"
#include "util/Folders.h"
#include "util/FormatText.h"
#include "util/Resources.h"

using namespace tree_test;
using connection_test::TestConnectoid;
using ui_driver::MenuEntry;

namespace {

// Loads from the resources in use, so the expected texts follow whatever language is loaded.
std::wstring Text(UINT id)
{
    return LoadResourceString(id);
}

// The texts of a menu's items, separators as "-", popups as "text>".
std::vector<std::wstring> Texts(const std::vector<MenuEntry>& entries)
{
    // A separator becomes "-" and an item with a submenu gets ">" after its text, so a whole menu
    // level can be compared as one vector of strings.
    std::vector<std::wstring> texts;
    for (const MenuEntry& entry : entries)
        texts.push_back(entry.separator ? L"-" : entry.submenu.empty() ? entry.text : entry.text + L">");
    return texts;
}

// Searches this level only, not the submenus, and matches the whole text with its "&" included.
// Returns null if nothing matches.
const MenuEntry* FindText(const std::vector<MenuEntry>& entries, const std::wstring& text)
{
    for (const MenuEntry& entry : entries)
        if (entry.text == text)
            return &entry;
    return nullptr;
}

// A real engine with a recording tray icon and a real connection set, the main window made over
// it, and one test account "ns1" in list 1 of the profile's current identity. The items the tests
// add under that account feed the engine's update cycle.
class QuorvexDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        Starts().Clear();
        auto tray = std::make_unique<RecordingTrayIcon>();
        // The raw pointer is kept before ownership moves into the engine, which keeps the icon
        // alive for the whole test.
        this->tray = tray.get();
        engine.SetTrayIcon(std::move(tray));
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        engine.SetConnections(std::move(set));
        ASSERT_TRUE(engine.Initialize());
        CQxOptions& options = engine.GetOptions();
        // These options are set after Initialize, so they are the values in force whatever
        // Initialize read.
        options.enabled = 1;
        options.autoPopup = 0;
        options.autoDetectConnection = 0;
        options.showBalloons = 1;
        options.updateAgainFailure = 0;
        options.checkUpgrade = 0;  // no upgrade check goes out when a connection comes up

        localization = MakeLocalization();
        localization->SelectLanguage(0);
        dialog = std::make_unique<CQuorvexDlg>(engine, *localization);
        // The window is created first, because the connection set, the engine and the services all
        // need its handle.
        ASSERT_TRUE(dialog->Create(GetModuleHandleW(nullptr)));
        window = dialog->GetHwnd();
        connections->SetWindow(window);
        engine.SetMainWindow(window);
        services.set = connections;
        services.engine = &engine;
        services.window = window;

        CIdentity* identity = profile.GetCurrentIdentity();
        account = static_cast<TestAccount*>(
            identity->GetList(1)->AppendChild(std::make_unique<TestAccount>(identity->GetList(1), L"ns1")));
        // The lambda asks the identity for its items on every call, so items added later with
        // AddItem are picked up.
        engine.GetCycle().SetItemSource([identity] { return identity->GetDataItems(); });
        // The engine resumes only after all pieces are wired.
        engine.Resume();
    }

    virtual std::unique_ptr<CLocalization> MakeLocalization()
    {
        return std::make_unique<CLocalization>(engine.GetProgramDirectory(), engine.GetVersion());
    }

    void TearDown() override
    {
        // Opens every scripted item so any run still held finishes, then waits until no update
        // runs before exiting the engine.
        for (CData* item : profile.GetCurrentIdentity()->GetDataItems())
            static_cast<ScriptedData*>(item)->Open();
        services.PumpUntil([&] { return engine.GetUpdateQueue().GetRunningCount() == 0; });
        // Some tests exit the engine themselves.
        if (!engine.IsExiting())
            engine.Exit();
        // Destroying the main window asked the message loop to end.
        MSG msg;
        // Removes every WM_QUIT waiting in the queue, so no later message loop on this thread
        // receives one.
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    ScriptedData* AddItem(const std::wstring& name)
    {
        // Items are added under the fixture's account.
        return static_cast<ScriptedData*>(account->AppendChild(std::make_unique<ScriptedData>(account, name)));
    }

    TestConnectoid* AddConnection(const std::wstring& name)
    {
        auto connection = std::make_unique<TestConnectoid>(name);
        TestConnectoid* added = connection.get();
        connections->Add(std::move(connection));
        // Create runs only after the connection has joined the set.
        EXPECT_TRUE(added->Create());
        return added;
    }

    // Sets the address, then reports the connection as up, as the detection would.
    static void Connect(TestConnectoid* connection, const std::wstring& address)
    {
        connection->SetAddress(address);
        connection->HandleConnected();
    }

    // Idle means that no connection has a pass pending.
    bool WaitIdle()
    {
        return services.PumpUntil([&] { return connections->GetPendingCount() == 0; });
    }

    // Sent, so the command has been handled when Command returns.
    void Command(UINT command) const { SendMessageW(window, WM_COMMAND, command, 0); }

    void SendTray(UINT mouseMessage) const
    {
        // The same message the shell sends for the icon: the icon's id in wParam and the mouse
        // message in lParam.
        SendMessageW(window, CTrayIcon::CallbackMessage(), CTrayIcon::kIconId, mouseMessage);
    }

    // Opens the tray menu as a click on the icon does, reads it while it
    // is shown (with a screenshot when named) and closes it.
    std::vector<MenuEntry> ReadTrayMenu(const std::wstring& screenshot = L"")
    {
        std::vector<MenuEntry> entries;
        ui_driver::RunWhileModal([&] { SendTray(WM_RBUTTONDOWN); },
                                 [&](DWORD uiThread) {
                                     // The menu is read while its popup is shown, because it is
                                     // built for the current state each time it opens.
                                     const HWND popup = ui_driver::WaitForPopupMenu(uiThread);
                                     ASSERT_NE(popup, nullptr);
                                     entries = ui_driver::ReadMenu(ui_driver::MenuOfPopup(popup));
                                     if (!screenshot.empty()) {
                                         Sleep(300);   // painted
                                         EXPECT_TRUE(ui_driver::SaveScreenshot(screenshot));
                                     }
                                     // Escape closes the menu and ends its modal loop, so SendTray
                                     // returns.
                                     PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                                 });
        return entries;
    }

    // Builds the tooltip from the same resource formats and version text the program uses.
    std::wstring OnlineTooltip(const std::wstring& address) const
    {
        return FormatText(Text(IDS_TIP_ONLINE).c_str(), engine.GetVersionText(true).c_str(), address.c_str(),
                          Text(IDS_STATUS_ONLINE).c_str());
    }
    std::wstring StatusTooltip(UINT statusId) const
    {
        return FormatText(Text(IDS_TIP_STATUS).c_str(), engine.GetVersionText(true).c_str(), Text(statusId).c_str());
    }

    // Declared first, so it is built before the engine and destroyed after it.
    RegistryScope registry;
    CQuorvex engine;
    EngineServices services;
    // The profile reaches the engine through services, which are filled in during SetUp.
    CProfile profile{&services};
    TestAccount* account = nullptr;
    CConnections* connections = nullptr;
    RecordingTrayIcon* tray = nullptr;
    std::unique_ptr<CLocalization> localization;
    std::unique_ptr<CQuorvexDlg> dialog;
    HWND window = nullptr;
};

// ---- The icon ----

TEST_F(QuorvexDlgTest, TrayIconFollowsAPassToSuccess)
{
    ScriptedData* item = AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    ASSERT_TRUE(tray->IsAdded());
    EXPECT_EQ(tray->GetTooltip(), StatusTooltip(IDS_STATUS_OFFLINE));
    // Before any connection the icon shows offline.
    EXPECT_EQ(tray->GetIcons().front(), static_cast<unsigned>(IDI_TRAY_OFFLINE));
    EXPECT_TRUE(tray->ShellHasIcon());

    // A closed item holds its run, so the updating state can be inspected before the pass ends.
    item->Close();
    Connect(lan, L"81.2.3.4");
    // Updating: the address is in the tooltip, the shell has it too.
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));
    // The held pass counts as pending on the connection.
    EXPECT_EQ(connections->GetPendingCount(), 1);
    EXPECT_EQ(tray->GetTooltip(), OnlineTooltip(L"81.2.3.4"));
    // The last call sent to the shell carried the same tooltip.
    EXPECT_EQ(std::wstring(tray->calls.back().data.szTip), OnlineTooltip(L"81.2.3.4"));
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_ONLINE});
    EXPECT_TRUE(ui_driver::SaveScreenshot(L"tray-icon-updating"));

    item->Open();
    ASSERT_TRUE(WaitIdle());
    // The successful pass ends on the online icon.
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_ONLINE});
    EXPECT_EQ(tray->GetTooltip(), OnlineTooltip(L"81.2.3.4"));
    // A successful pass sets no help anchor.
    EXPECT_EQ(tray->GetBalloonHelpAnchor(), 0);
}

TEST_F(QuorvexDlgTest, TrayIconShowsAFailedPassAndItsErrorBalloon)
{
    ScriptedData* item = AddItem(L"home");
    item->result = 14;   // host not found: help page 15
    TestConnectoid* lan = AddConnection(L"LAN");
    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());

    // A failing item leaves the failed icon, while the tooltip still gives the address.
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_FAILED});
    EXPECT_EQ(tray->GetTooltip(), OnlineTooltip(L"81.2.3.4"));
    EXPECT_EQ(tray->GetBalloonHelpAnchor(), 15);
    const NOTIFYICONDATAW& balloon = tray->calls.back().data;
    // The last call to the shell shows a balloon; its title is the item's status text and its text
    // names the item's host.
    EXPECT_TRUE(balloon.uFlags & NIF_INFO);
    EXPECT_EQ(std::wstring(balloon.szInfoTitle), item->GetStatusText());
    EXPECT_NE(std::wstring(balloon.szInfo).find(L"host.home"), std::wstring::npos);
    // The notification area shows a balloon after a moment.
    services.PumpUntil([start = GetTickCount64()] { return GetTickCount64() - start > 3000; });
    EXPECT_TRUE(ui_driver::SaveScreenshot(L"tray-icon-error-balloon"));
}

TEST_F(QuorvexDlgTest, TaskbarCreatedAddsTheIconAgainButNotInStealthMode)
{
    ASSERT_TRUE(tray->IsAdded());
    // The shell broadcasts this registered message when the taskbar is made again, for example
    // after the shell restarts.
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

    // The new taskbar knows no icon.
    NOTIFYICONDATAW gone{};
    // cbSize, the window and the icon id identify the icon for NIM_DELETE.
    gone.cbSize = NOTIFYICONDATAW_V2_SIZE;
    gone.hWnd = window;
    gone.uID = CTrayIcon::kIconId;
    // The icon is deleted behind the recording's back, as a restarted shell would have lost it.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_FALSE(tray->ShellHasIcon());
    SendMessageW(window, taskbarCreated, 0, 0);
    // The broadcast adds the icon again, with the current tooltip.
    EXPECT_TRUE(tray->ShellHasIcon());
    EXPECT_EQ(std::wstring(tray->calls.back().data.szTip), tray->GetTooltip());

    // Stealth mode removes the icon, and the broadcast must not bring it back.
    Command(ID_STEALTH);
    EXPECT_TRUE(engine.IsStealthActive());
    EXPECT_FALSE(tray->IsAdded());
    EXPECT_FALSE(tray->ShellHasIcon());
    SendMessageW(window, taskbarCreated, 0, 0);
    EXPECT_FALSE(tray->ShellHasIcon());
    // Nothing the engine does brings it back.
    engine.RefreshTrayIcon();
    EXPECT_FALSE(tray->ShellHasIcon());
}

// ---- The menu ----

TEST_F(QuorvexDlgTest, MenuWithoutConnectionsOffersNoUpdateAndAGrayedConnect)
{
    // No items and no connections: the running menu.
    const std::vector<MenuEntry> menu = ReadTrayMenu(L"tray-menu-running");
    const std::vector<std::wstring> top = Texts(menu);
    const std::vector<std::wstring> expected = {
        L"&Open", L"&Connect", L"-", L"&Setup...", L"&Account Assistant...", L"&Identities>", L"S&tatistics>",
        L"&Log>", L"Configu&ration>", L"L&anguage>", L"-", L"Stealth &Mode", L"&Sleep Mode", L"-", L"&Help>", L"-",
        L"&Exit"};
    EXPECT_EQ(top, expected);
    // Open is the default item.
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_OPEN_STATUS)->isDefault);
    // Connect is grayed because there is no connection to connect.
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_CONNECT)->grayed);
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_SETUP)->grayed);
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_ACCOUNT_ASSISTANT)->grayed);
    // No check runs: one may be started.
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_CHECK_UPGRADE)->grayed);
    // No log without logging.
    for (UINT command : {ID_VIEW_LOG, ID_RESET_LOG, ID_EXPORT_LOG, ID_ADD_LOG_COMMENT})
        EXPECT_TRUE(ui_driver::FindEntry(menu, command)->grayed) << command;
    // Each of these commands must be present and enabled without connections.
    for (UINT command : {ID_ADD_IDENTITY, ID_MANAGE_IDENTITIES, ID_VIEW_STATISTICS, ID_EXPORT_STATISTICS,
                         ID_RESET_STATISTICS, ID_EXPORT_CONFIGURATION, ID_HELP_CONTENTS, ID_READ_ME, ID_HOME_PAGE,
                         ID_BUG_REPORT, ID_SEND_FEEDBACK, ID_ABOUT}) {
        const MenuEntry* entry = ui_driver::FindEntry(menu, command);
        ASSERT_NE(entry, nullptr) << command;
        EXPECT_FALSE(entry->grayed) << command;
    }
}

TEST_F(QuorvexDlgTest, MenuWithOneConnectionHasPlainConnectAndDisconnect)
{
    AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    std::vector<MenuEntry> menu = ReadTrayMenu();
    ASSERT_NE(ui_driver::FindEntry(menu, ID_CONNECT), nullptr);
    // One absent connection: Connect is enabled, and there is nothing to disconnect or update.
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_CONNECT)->grayed);
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_DISCONNECT), nullptr);
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_UPDATE), nullptr);

    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    menu = ReadTrayMenu();
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_CONNECT), nullptr);
    ASSERT_NE(ui_driver::FindEntry(menu, ID_DISCONNECT), nullptr);
    // With one connection, Disconnect is a plain item and not a popup.
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_DISCONNECT)->submenu.empty());
    EXPECT_NE(ui_driver::FindEntry(menu, ID_UPDATE), nullptr);
    // A LAN connection offers no Hang Up.
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_HANG_UP), nullptr);

    // The plain command acts on the only connection.
    Command(ID_DISCONNECT);
    EXPECT_FALSE(lan->IsConnected());
    Command(ID_CONNECT);
    EXPECT_TRUE(lan->IsConnected());
}

TEST_F(QuorvexDlgTest, MenuWithTwoConnectionsHasPopupsNamingThem)
{
    AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    TestConnectoid* dsl = AddConnection(L"DSL & Co");
    std::vector<MenuEntry> menu = ReadTrayMenu();
    // With two connections, Connect becomes a popup naming each connection, followed by a
    // separator and an entry for all of them.
    const MenuEntry* connect = FindText(menu, Text(IDS_MENU_CONNECT));
    ASSERT_NE(connect, nullptr);
    // The "&" in a name is doubled, so the menu shows it as a character instead of making it an
    // access key.
    EXPECT_EQ(Texts(connect->submenu), (std::vector<std::wstring>{L"LAN", L"DSL && Co", L"-", Text(IDS_MENU_CONNECT_ALL)}));
    // The ids follow the popup's order: ID_CONNECT_FIRST + 1 is the second connection listed.
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_CONNECT_FIRST + 1)->text, L"DSL && Co");
    EXPECT_EQ(FindText(menu, Text(IDS_MENU_DISCONNECT)), nullptr);

    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    menu = ReadTrayMenu(L"tray-menu-connections");
    connect = FindText(menu, Text(IDS_MENU_CONNECT));
    const MenuEntry* disconnect = FindText(menu, Text(IDS_MENU_DISCONNECT));
    ASSERT_NE(connect, nullptr);
    ASSERT_NE(disconnect, nullptr);
    // One entry each: no "all" entry.
    EXPECT_EQ(Texts(connect->submenu), std::vector<std::wstring>{L"DSL && Co"});
    EXPECT_EQ(Texts(disconnect->submenu), std::vector<std::wstring>{L"LAN"});

    // The entries of the menu shown last act on the connections they name.
    Command(ID_CONNECT_FIRST);
    EXPECT_TRUE(dsl->IsConnected());
    // DSL's own pass has to end before the disconnect.
    ASSERT_TRUE(WaitIdle());
    Command(ID_DISCONNECT_FIRST);
    EXPECT_FALSE(lan->IsConnected());
    EXPECT_TRUE(dsl->IsConnected());
}

TEST_F(QuorvexDlgTest, SleepingShowsTheSleepMenuAndWakeUpRunsAgain)
{
    Command(ID_SLEEP);
    // Sleep disables the engine and shows the disabled icon and tooltip.
    EXPECT_FALSE(engine.IsEnabled());
    EXPECT_EQ(tray->GetTooltip(), StatusTooltip(IDS_STATUS_DISABLED));
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_DISABLED});

    const std::vector<MenuEntry> menu = ReadTrayMenu(L"tray-menu-sleeping");
    // The sleeping menu has only these four entries.
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring>{L"&Wake Up", L"&About Quorvex", L"-", L"&Exit"}));
    // Wake Up is its default.
    EXPECT_TRUE(menu.front().isDefault);

    // A double-click on the icon wakes the program up.
    SendTray(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(engine.IsEnabled());
    EXPECT_EQ(tray->GetTooltip(), StatusTooltip(IDS_STATUS_OFFLINE));
    Command(ID_SLEEP);
    Command(ID_WAKE_UP);
    EXPECT_TRUE(engine.IsEnabled());
    // After waking, the engine runs again and its ticks go on.
    EXPECT_TRUE(engine.IsTicking());
}

TEST_F(QuorvexDlgTest, DoubleClickTogglesTheStatusWindowUnlessADialogWaits)
{
    SendTray(WM_LBUTTONDBLCLK);
    // Each double-click flips the status window between shown and hidden.
    EXPECT_TRUE(engine.GetStatusView().IsShown());
    SendTray(WM_LBUTTONDBLCLK);
    EXPECT_FALSE(engine.GetStatusView().IsShown());

    // While a message box of the program waits, a double-click only
    // brings it to the front.
    ui_driver::RunWhileModal([&] { MessageBoxW(window, L"waiting", L"Quorvex", MB_OK); },
                             [&](DWORD uiThread) {
                                 const HWND box = ui_driver::WaitForWindow(
                                     [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                 ASSERT_NE(box, nullptr);
                                 // Sent from the driver while the box waits, so the window handles
                                 // it inside the box's modal loop.
                                 SendMessageW(window, CTrayIcon::CallbackMessage(), CTrayIcon::kIconId,
                                              WM_LBUTTONDBLCLK);
                                 PostMessageW(box, WM_COMMAND, IDOK, 0);
                             });
    // The status window stayed hidden: the double-click went to the waiting box.
    EXPECT_FALSE(engine.GetStatusView().IsShown());
}

TEST_F(QuorvexDlgTest, IdentitiesPopupHasOneEntryPerIdentityAndMakesTheChosenOneCurrent)
{
    // A zone of a DNS server per host, as the registry holds them.
    for (const auto& [identity, zone] : {std::pair{L"Home", L"home.example.net"}, std::pair{L"Work", L"mail.example.net"},
                                         std::pair{L"Work", L"work.example.net"}})
        CRegistry::WriteString(std::wstring(L"Identities\\") + identity + L"\\DNS Servers\\ns1.example.net\\" + zone,
                               L"Zone", zone);
    // Home is made current before the profile loads.
    CRegistry::WriteString(L"Identities", L"", L"Home");
    // A real status view is made before LoadProfile, so its host list is filled for Home.
    auto view = std::make_unique<CStatusDlg>(engine, nullptr);
    CStatusDlg* status = view.get();
    engine.SetStatusView(std::move(view));
    ASSERT_TRUE(engine.GetStatusView().Create());
    engine.LoadProfile();
    const HWND list = status->GetList().GetHwnd();
    const auto hosts = [list] {
        std::vector<std::wstring> names;
        for (const auto& row : ui_driver::ListRows(list))
            names.push_back(row[0]);
        return names;
    };
    // Only Home's zone is listed.
    ASSERT_EQ(hosts(), std::vector<std::wstring>{L"home.example.net"});

    std::vector<MenuEntry> menu = ReadTrayMenu();
    const MenuEntry* identities = FindText(menu, L"&Identities");
    ASSERT_NE(identities, nullptr);
    EXPECT_EQ(Texts(identities->submenu),
              (std::vector<std::wstring>{L"Home", L"Work", L"-", L"&Add Identity...", L"&Manage Identities..."}));
    // The current identity is checked. ID_IDENTITY_FIRST + i follows the order of the identities
    // in the popup.
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_IDENTITY_FIRST)->checked);
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_IDENTITY_FIRST + 1)->checked);

    // The identities submenu open, for the picture.
    ui_driver::RunWhileModal([&] { SendTray(WM_RBUTTONDOWN); },
                             [&](DWORD uiThread) {
                                 const HWND popup = ui_driver::WaitForPopupMenu(uiThread);
                                 ASSERT_NE(popup, nullptr);
                                 // "i" is the access key of "&Identities", so it opens that
                                 // submenu.
                                 PostMessageW(popup, WM_CHAR, L'i', 0);
                                 Sleep(300);
                                 // The highlight on "Work", the check on "Home".
                                 PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
                                 Sleep(300);
                                 EXPECT_TRUE(ui_driver::SaveScreenshot(L"tray-menu-identities"));
                                 PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                                 // The first Escape closes the submenu, the second the menu.
                                 PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                             });

    // Choosing Work makes it current, stores it in the registry, leaves the engine unsuspended and
    // refills the status window with Work's two hosts.
    Command(ID_IDENTITY_FIRST + 1);
    ASSERT_NE(engine.GetCurrentIdentity(), nullptr);
    EXPECT_EQ(engine.GetCurrentIdentity()->GetLiteralName(), L"Work");
    EXPECT_EQ(CRegistry::ReadString(L"Identities", L"", L""), L"Work");
    EXPECT_EQ(engine.GetSuspendCount(), 0);
    // The status window shows GetName and not the literal name.
    EXPECT_EQ(ui_driver::ControlText(status->GetHwnd(), IDC_STATUS_IDENTITY), engine.GetCurrentIdentity()->GetName());
    EXPECT_EQ(hosts(), (std::vector<std::wstring>{L"mail.example.net", L"work.example.net"}));

    menu = ReadTrayMenu();
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_IDENTITY_FIRST)->checked);
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_IDENTITY_FIRST + 1)->checked);
}

// ---- Commands ----

TEST_F(QuorvexDlgTest, UpdateRunsThePassAgainAndCancelStopsIt)
{
    ScriptedData* item = AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(item->runs.load(), 1);

    // The address moved without the detection noticing: Update sends it.
    item->Close();
    // The address changes without HandleConnected, so only Update reports it.
    lan->SetAddress(L"81.2.3.5");
    Command(ID_UPDATE);
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 2; }));
    // The pass Update started is pending while the item holds it.
    EXPECT_EQ(connections->GetPendingCount(), 1);
    const std::vector<MenuEntry> menu = ReadTrayMenu();
    // Cancel is offered while the pass runs.
    EXPECT_NE(ui_driver::FindEntry(menu, ID_CANCEL_UPDATES), nullptr);

    Command(ID_CANCEL_UPDATES);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->GetStatus(), 23);   // cancelled
    // With nothing running, Cancel leaves the menu.
    EXPECT_EQ(ui_driver::FindEntry(ReadTrayMenu(), ID_CANCEL_UPDATES), nullptr);
}

TEST_F(QuorvexDlgTest, ExitRemovesTheIconAndEndsTheMainWindow)
{
    ASSERT_TRUE(tray->ShellHasIcon());
    // Exit destroys the window and removes the icon. The WM_QUIT it leaves in the queue is taken
    // out by the PeekMessage below.
    Command(ID_EXIT);
    EXPECT_TRUE(engine.IsExiting());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(tray->IsAdded());
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// ---- Sleep, devices and the end of the session ----

// A connection that notes the device broadcasts it is given.
class DeviceNotingConnectoid : public TestConnectoid {
public:
    DeviceNotingConnectoid(std::wstring name, bool present) : TestConnectoid(std::move(name)) { SetPresent(present); }
    void OnDeviceArrival(const GUID&) override { devices.push_back(L"arrival " + GetName()); }
    void OnDeviceRemoval(const GUID&) override { devices.push_back(L"removal " + GetName()); }
    // Static, so the records can be read after the connections have been moved into the set; the
    // test clears them first.
    static inline std::vector<std::wstring> devices;
};

// Sends a device-interface broadcast of the given event and device type, pointing at a local
// structure that exists only for the call.
LRESULT SendDeviceChange(HWND window, WPARAM event, DWORD deviceType)
{
    DEV_BROADCAST_DEVICEINTERFACE_W broadcast{};
    broadcast.dbcc_size = sizeof(broadcast);
    broadcast.dbcc_devicetype = deviceType;
    broadcast.dbcc_classguid = {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}};
    return SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&broadcast));
}

TEST_F(QuorvexDlgTest, SleepIsRefusedWhileAnUpdateRunsAndResumeChecksEveryConnectionAtOnce)
{
    ScriptedData* item = AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    item->Close();
    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));
    // While a run is held, the suspend query is answered with BROADCAST_QUERY_DENY.
    EXPECT_EQ(SendMessageW(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), BROADCAST_QUERY_DENY);
    item->Open();
    ASSERT_TRUE(WaitIdle());
    // Once idle, the query is allowed.
    EXPECT_EQ(SendMessageW(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 0);

    // Woken up on another network: the connection looks at once and the
    // new address is published.
    lan->systemAddress = L"81.2.3.5";
    // The poll count is taken before the resume, so a poll made at resume raises it.
    const int polls = lan->polls;
    EXPECT_EQ(SendMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), 0);
    // The resume polls at once instead of waiting for the next tick.
    EXPECT_GT(lan->polls, polls);
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 2; }));
    ASSERT_TRUE(WaitIdle());
    // The poll found the new address, and the pass published it.
    EXPECT_EQ(lan->GetAddressCopy(), L"81.2.3.5");
}

TEST_F(QuorvexDlgTest, DeviceBroadcastsReachTheAbsentConnectionsOnArrivalAndThePresentOnRemoval)
{
    DeviceNotingConnectoid::devices.clear();
    auto present = std::make_unique<DeviceNotingConnectoid>(L"Plugged", true);
    auto absent = std::make_unique<DeviceNotingConnectoid>(L"Unplugged", false);
    connections->Add(std::move(present));
    connections->Add(std::move(absent));

    // Arrival reaches only the absent connection, removal only the present one. The handler
    // answers TRUE to every broadcast.
    EXPECT_EQ(SendDeviceChange(window, DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE), TRUE);
    EXPECT_EQ(SendDeviceChange(window, DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE), TRUE);
    // Other broadcasts and other kinds of device change nothing.
    EXPECT_EQ(SendDeviceChange(window, DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME), TRUE);
    EXPECT_EQ(SendDeviceChange(window, DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_DEVICEINTERFACE), TRUE);
    // Exactly two notes, in this order.
    EXPECT_EQ(DeviceNotingConnectoid::devices,
              (std::vector<std::wstring>{L"arrival Unplugged", L"removal Plugged"}));
}

// The choice of the packages, recorded: the user cancels it.
class ChoiceRecorder : public CUpgradeWindows {
public:
    explicit ChoiceRecorder(std::vector<std::wstring>& offered) : m_offered(offered) {}
    // Notes the description of every offer and returns false, as a user who cancels the choice.
    bool ChoosePackages(HWND, std::vector<CUpgradeInfo>& offers, bool&, bool&) override
    {
        for (const CUpgradeInfo& offer : offers)
            m_offered.push_back(offer.description);
        return false;
    }

private:
    std::vector<std::wstring>& m_offered;
};

TEST_F(QuorvexDlgTest, TheUpdateBalloonOrADoubleClickOpensTheOffersOfAnAutomaticCheck)
{
    constexpr UINT kBalloonClicked = WM_USER + 5;
    CUpgradeInfo offer;
    offer.section = L"0409";
    offer.url = L"https://127.0.0.1:1/quorvex.cab";
    offer.description = L"Quorvex 9";
    offer.versionText = L"9.0.0.0";
    offer.selected = offer.preselected = true;
    const std::wstring available = LoadResourceString(IDS_UPGRADE_AVAILABLE);

    // Runs once for a balloon click and once for a double-click on the icon.
    for (UINT click : {kBalloonClicked, static_cast<UINT>(WM_LBUTTONDBLCLK)}) {
        SCOPED_TRACE(click);
        std::vector<std::wstring> offered;
        // A new recorder each round, so offered starts empty.
        engine.GetUpgrade().SetWindows(std::make_unique<ChoiceRecorder>(offered));
        tray->calls.clear();
        // The offers arrive as from an automatic check.
        engine.GetUpgrade().OnOffersForTests({offer});

        // The automatic check only tells of its find.
        ASSERT_FALSE(tray->calls.empty());
        const NOTIFYICONDATAW& balloon = tray->calls.back().data;
        EXPECT_TRUE(balloon.uFlags & NIF_INFO);
        EXPECT_EQ(std::wstring(balloon.szInfo), available);
        EXPECT_TRUE(engine.GetUpgrade().IsUpgradeAvailable());
        EXPECT_FALSE(engine.GetUpgrade().IsRunning());
        EXPECT_TRUE(offered.empty());

        SendTray(click);
        // The click opened the choice instead of the status window.
        EXPECT_EQ(offered, std::vector<std::wstring>{L"Quorvex 9"});
        EXPECT_FALSE(engine.GetStatusView().IsShown());
        // Cancelled: nothing waits any more, and the next click does what
        // it always does.
        EXPECT_FALSE(engine.GetUpgrade().IsUpgradeAvailable());
        // With no offer waiting, the same click does its usual thing. The double-click shows the
        // status window, and a third double-click hides it again for the next round.
        SendTray(click);
        EXPECT_EQ(offered.size(), 1u);
        if (click == WM_LBUTTONDBLCLK) {
            EXPECT_TRUE(engine.GetStatusView().IsShown());
            SendTray(click);
        }
    }
}

TEST_F(QuorvexDlgTest, WithAutoUpgradeAnAutomaticCheckAsksNothingAndShowsNoBalloon)
{
    // With automatic upgrades on, offers are taken without asking.
    engine.GetOptions().autoUpgrade = 1;
    std::vector<std::wstring> offered;
    engine.GetUpgrade().SetWindows(std::make_unique<ChoiceRecorder>(offered));
    CUpgradeInfo offer;
    offer.section = L"0409";
    offer.url = L"https://127.0.0.1:1/quorvex.cab";  // nothing listens: the download fails
    offer.description = L"Quorvex 9";
    offer.selected = offer.preselected = true;
    tray->calls.clear();
    engine.GetUpgrade().OnOffersForTests({offer});
    EXPECT_TRUE(offered.empty());
    // Waits until the failed download has ended.
    ASSERT_TRUE(services.PumpUntil([&] { return !engine.GetUpgrade().IsRunning(); }));
    EXPECT_TRUE(offered.empty());
    // No call to the shell carried a balloon.
    for (const RecordingTrayIcon::Call& call : tray->calls)
        EXPECT_FALSE(call.data.uFlags & NIF_INFO);
    EXPECT_FALSE(engine.IsExiting());
    EXPECT_FALSE(engine.GetUpgrade().IsUpgradeAvailable());
}

// What the end of the session does, by its kind and the options. Nothing
// happens inside the query (another program may still refuse the end);
// what it needs happens when the session really ends.
TEST_F(QuorvexDlgTest, SleepIsRefusedWhileAnUpgradeCheckRunsUntilItIsCancelled)
{
    // A server that takes the connection and never answers keeps the check
    // running.
    WSADATA data;
    // Sockets need WSAStartup first; the matching WSACleanup comes at the end of the test.
    WSAStartup(MAKEWORD(2, 2), &data);
    const UniqueSocket silent(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address has port 0, so the system picks a free port, which getsockname then reads back.
    ASSERT_EQ(bind(silent.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening lets connections complete, and since nothing is sent back the check keeps waiting.
    ASSERT_EQ(listen(silent.get(), 4), 0);
    int length = sizeof address;
    getsockname(silent.get(), reinterpret_cast<sockaddr*>(&address), &length);
    CUpgrade::Settings settings;
    settings.releaseUrl = L"https://127.0.0.1:" + std::to_wstring(ntohs(address.sin_port)) + L"/version.inf";
    // A 60-second timeout keeps the check running for the whole test.
    settings.timeoutMs = 60000;
    engine.GetUpgrade().SetSettingsForTests(settings);

    engine.GetUpgrade().StartCheck(true);
    EXPECT_TRUE(engine.IsUpgradeCheckRunning());
    EXPECT_EQ(SendMessageW(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), BROADCAST_QUERY_DENY);
    // Check for Upgrade is grayed while a check runs.
    EXPECT_TRUE(ui_driver::FindEntry(ReadTrayMenu(), ID_CHECK_UPGRADE)->grayed);  // one check at a time

    // Cancel stops the upgrade check too.
    Command(ID_CANCEL_UPDATES);
    ASSERT_TRUE(services.PumpUntil([&] { return !engine.IsUpgradeCheckRunning(); }));
    EXPECT_FALSE(engine.GetUpgrade().IsUpgradeAvailable());
    // With the check ended, suspend is allowed again.
    EXPECT_EQ(SendMessageW(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 0);
    WSACleanup();
}

// logoff chooses ENDSESSION_LOGOFF, the two options choose whether a logoff or a shutdown hangs
// up, ends is the WM_ENDSESSION wParam, and the last two fields are the expected results.
struct EndOfSessionCase {
    const char* name;
    bool logoff;
    std::uint32_t disconnectLogoff, disconnectShutdown;
    bool ends;
    bool exits, offlineUpdate;
};

class QuorvexDlgEndOfSessionTest : public QuorvexDlgTest, public testing::WithParamInterface<EndOfSessionCase> {};

TEST_P(QuorvexDlgEndOfSessionTest, HangsUpAndPublishesOfflineOrExitsOnlyOnceTheSessionReallyEnds)
{
    const EndOfSessionCase& c = GetParam();
    ScriptedData* item = AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(item->runs.load(), 1);
    engine.GetOptions().disconnectLogoff = c.disconnectLogoff;
    engine.GetOptions().disconnectShutdown = c.disconnectShutdown;
    // Set so that a hang-up runs the offline update counted below.
    engine.GetOptions().updateDisconnection = 1;

    const LPARAM flags = c.logoff ? ENDSESSION_LOGOFF : 0;
    // The query is answered TRUE in every case.
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, flags), TRUE);
    EXPECT_FALSE(engine.IsExiting());
    EXPECT_TRUE(IsWindow(window));
    // The offline update takes a moment; cancelling it would end it at once.
    item->Close();
    item->cancelOpensGate = true;
    std::atomic<bool> finishing{false};
    // Opens the held item after 300 ms, setting finishing just before. If WM_ENDSESSION waited for
    // the offline update, finishing is already true when SendMessageW returns.
    std::thread opener([item, &finishing] {
        Sleep(300);
        finishing = true;
        item->Open();
    });
    SendMessageW(window, WM_ENDSESSION, c.ends, flags);
    // Read right after the send returns, before the join.
    const bool waited = finishing;
    opener.join();
    EXPECT_EQ(engine.IsExiting(), c.exits);
    EXPECT_EQ(IsWindow(window) != FALSE, !c.exits);
    // The offline update ran to its end before the program exited.
    EXPECT_EQ(item->runs.load(), c.offlineUpdate ? 2 : 1);
    if (c.offlineUpdate)
        EXPECT_TRUE(waited);
    // The connection is hung up exactly in the cases where the offline update ran.
    EXPECT_EQ(lan->IsConnected(), !c.offlineUpdate);
}

// For example, "ShutdownWithoutHangUp" has disconnectShutdown 0, so the program exits without an
// offline update and the connection stays up. "RefusedByAnotherProgram" gets ends false, so
// nothing happens.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QuorvexDlgEndOfSessionTest,
    testing::Values(EndOfSessionCase{"LogoffNotHandled", true, 0, 1, true, false, false},
                    EndOfSessionCase{"RefusedByAnotherProgram", false, 0, 1, false, false, false},
                    EndOfSessionCase{"ShutdownWithHangUp", false, 0, 1, true, true, true},
                    EndOfSessionCase{"LogoffWithHangUp", true, 1, 1, true, true, true},
                    EndOfSessionCase{"ShutdownWithoutHangUp", false, 0, 0, true, true, false}),
    [](const testing::TestParamInfo<EndOfSessionCase>& info) { return std::string(info.param.name); });

// ---- Languages ----

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The status window, noting the library in use each time it goes: the
// window plays its animation from that library.
class LanguageNotingStatusDlg : public CStatusDlg {
public:
    using CStatusDlg::CStatusDlg;
    void Destroy() override
    {
        // Only records when a window exists to destroy.
        if (GetHwnd())
            librariesAtDestroy.push_back(GetResourceModule());
        CStatusDlg::Destroy();
    }
    std::vector<HMODULE> librariesAtDestroy;
};

// The main window over the language libraries the build put in "languages"
// beside the test program (German usable, two others not), with the real
// status window, in English to start with.
class QuorvexDlgLanguageTest : public QuorvexDlgTest {
protected:
    std::unique_ptr<CLocalization> MakeLocalization() override
    {
        std::wstring folder;
        GetModulePath(nullptr, folder);
        // Keeps the path up to and including its last backslash and adds "languages\".
        folder = folder.substr(0, folder.find_last_of(L'\\') + 1) + L"languages\\";
        return std::make_unique<CLocalization>(folder, FileVersion{QX_PROGRAM_VERSION_PARTS});
    }

    void SetUp() override
    {
        QuorvexDlgTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so this one stops here too.
        if (HasFatalFailure())
            return;
        localization->SelectLanguage(kEnglish);
        auto view = std::make_unique<LanguageNotingStatusDlg>(engine, localization.get());
        status = view.get();
        engine.SetStatusView(std::move(view));
        ASSERT_TRUE(status->Create());
        // The status list shows the engine's identity.
        engine.LoadProfile();
        ASSERT_NE(engine.GetCurrentIdentity(), nullptr);
        CItem* list = engine.GetCurrentIdentity()->GetList(1);
        // The test item goes under list 1 of the identity the engine loaded, which the status list
        // shows.
        listedAccount = static_cast<TestAccount*>(list->AppendChild(std::make_unique<TestAccount>(list, L"ns1")));
    }

    void AddListedItem(const std::wstring& name)
    {
        listedAccount->AppendChild(std::make_unique<ScriptedData>(listedAccount, name));
        // Refreshed so the status list shows the new row.
        engine.RefreshRows();
    }

    // Languages map to ID_LANGUAGE_FIRST plus their index in GetLanguages. An unknown language
    // records a failure and gives 0.
    UINT LanguageCommand(LANGID id) const
    {
        const auto& languages = localization->GetLanguages();
        for (std::size_t i = 0; i < languages.size(); ++i)
            if (languages[i].languageId == id)
                return static_cast<UINT>(ID_LANGUAGE_FIRST + i);
        ADD_FAILURE() << "no language " << id;
        return 0;
    }

    // What the status window shows that comes from the language: the
    // group titles, the tabs, the column titles and the count line.
    std::vector<std::wstring> StatusTexts() const
    {
        const HWND window = status->GetHwnd();
        std::vector<std::wstring> texts;
        for (int id : {IDC_STATUS_GROUP_CONNECTIONS, IDC_STATUS_GROUP_PENDING, IDC_STATUS_GROUP_IDENTITY,
                       IDC_STATUS_GROUP_ADDRESS})
            texts.push_back(ui_driver::ControlText(window, id));
        const HWND tabs = GetDlgItem(window, IDC_STATUS_TABS);
        // Tab and column texts are read into 64-character buffers.
        for (int tab = 0; tab < TabCtrl_GetItemCount(tabs); ++tab) {
            wchar_t text[64] = L"";
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            TabCtrl_GetItem(tabs, tab, &item);
            texts.push_back(text);
        }
        const HWND header = ListView_GetHeader(GetDlgItem(window, IDC_STATUS_LIST));
        for (int column = 0; column < Header_GetItemCount(header); ++column) {
            wchar_t text[64] = L"";
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            Header_GetItem(header, column, &item);
            texts.push_back(text);
        }
        texts.push_back(ui_driver::ControlText(window, IDC_STATUS_COUNT));
        return texts;
    }

    // Opens the About box through the menu command and reads its caption
    // and the language it names.
    std::pair<std::wstring, std::wstring> ReadAboutBox()
    {
        std::pair<std::wstring, std::wstring> shown;
        const HWND statusWindow = status->GetHwnd();
        ui_driver::RunWhileModal([&] { Command(ID_ABOUT); },
                                 [&](DWORD uiThread) {
                                     const HWND box = ui_driver::WaitForWindow([&] {
                                         // FindThreadWindow is given the status window as its
                                         // third argument when looking for the About box.
                                         return ui_driver::FindThreadWindow(uiThread, L"#32770", statusWindow);
                                     });
                                     ASSERT_NE(box, nullptr);
                                     shown = {ui_driver::WindowText(box),
                                              ui_driver::ControlText(box, IDC_ABOUT_LANGUAGE)};
                                     PostMessageW(box, WM_COMMAND, IDOK, 0);
                                 });
        return shown;
    }

    LanguageNotingStatusDlg* status = nullptr;
    TestAccount* listedAccount = nullptr;
};

TEST_F(QuorvexDlgLanguageTest, LanguageCommandSwitchesTheMenuTheStatusWindowAndTheAboutBox)
{
    AddListedItem(L"home");
    Command(ID_OPEN_STATUS);
    const std::vector<std::wstring> english = StatusTexts();
    EXPECT_EQ(english, (std::vector<std::wstring>{L"Connections", L"Pending", L"Identity", L"IP Address", L"Status",
                                                  L"Statistics", L"Host", L"Type", L"Status", L"1 items in the list."}));

    // The submenu lists every language, grays the unusable ones and
    // checks the one in use.
    std::vector<MenuEntry> menu = ReadTrayMenu();
    const MenuEntry* languageItem = FindText(menu, L"L&anguage");
    ASSERT_NE(languageItem, nullptr);
    const auto& languages = localization->GetLanguages();
    // One submenu entry for each language, in the same order.
    ASSERT_EQ(languageItem->submenu.size(), languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const MenuEntry& entry = languageItem->submenu[i];
        EXPECT_EQ(entry.id, ID_LANGUAGE_FIRST + i);
        EXPECT_EQ(entry.text, languages[i].name);
        EXPECT_EQ(entry.grayed, !localization->IsUsable(languages[i])) << i;
        EXPECT_EQ(entry.checked, languages[i].languageId == kEnglish) << i;
    }
    EXPECT_EQ(ui_driver::FindEntry(menu, LanguageCommand(kGerman))->text, L"Deutsch");
    EXPECT_FALSE(ui_driver::FindEntry(menu, LanguageCommand(kGerman))->grayed);

    const HWND before = status->GetHwnd();
    Command(LanguageCommand(kGerman));
    EXPECT_EQ(localization->GetCurrentLanguageId(), kGerman);
    // The registry stores the language id, which is the value of kGerman.
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Language", 0), 0x0407u);

    // The status window was made again, in German, with its rows, and is
    // still shown.
    const HWND german = status->GetHwnd();
    ASSERT_NE(german, nullptr);
    // The status window is a new window, and the old one is gone.
    EXPECT_NE(german, before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_TRUE(IsWindowVisible(german));
    EXPECT_TRUE(engine.GetStatusView().IsShown());
    EXPECT_EQ(StatusTexts(),
              (std::vector<std::wstring>{L"Verbindungen", L"Ausstehend", L"Identität", L"IP-Adresse", L"Status",
                                         L"Statistik", L"Host", L"Typ", L"Status", L"1 Einträge in der Liste."}));
    // The new window has the row again.
    EXPECT_EQ(ui_driver::ListRows(GetDlgItem(german, IDC_STATUS_LIST)).size(), 1u);
    // The program's picture beside the state, though the library has none.
    EXPECT_NE(SendDlgItemMessageW(german, IDC_STATUS_ICON, STM_GETICON, 0, 0), 0);

    menu = ReadTrayMenu();
    EXPECT_EQ(Texts(menu).front(), L"Sch&ließen");
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_EXIT)->text, L"&Beenden");
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_ABOUT)->text, L"Inf&o über Quorvex...");
    EXPECT_TRUE(ui_driver::FindEntry(menu, LanguageCommand(kGerman))->checked);
    EXPECT_FALSE(ui_driver::FindEntry(menu, LanguageCommand(kEnglish))->checked);
    EXPECT_EQ(ReadAboutBox(), std::make_pair(std::wstring(L"Info über Quorvex..."), std::wstring(L"Deutsch")));

    // The language in use again: the window stays as it is.
    Command(LanguageCommand(kGerman));
    EXPECT_EQ(status->GetHwnd(), german);

    Command(LanguageCommand(kEnglish));
    EXPECT_EQ(localization->GetCurrentLanguageId(), kEnglish);
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"Language", 0), 0x0409u);
    // Switching back also makes the window again.
    EXPECT_NE(status->GetHwnd(), german);
    EXPECT_TRUE(IsWindowVisible(status->GetHwnd()));
    EXPECT_EQ(StatusTexts(), english);
    menu = ReadTrayMenu();
    EXPECT_EQ(Texts(menu).front(), L"Cl&ose");
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_EXIT)->text, L"&Exit");
    EXPECT_EQ(ReadAboutBox().first, L"About Quorvex...");
}

TEST_F(QuorvexDlgLanguageTest, SwitchingDuringAPassKeepsTheWindowBusy)
{
    ScriptedData* slow = AddItem(L"slow");
    slow->Close();
    Connect(AddConnection(L"LAN"), L"81.2.3.4");
    ASSERT_TRUE(services.PumpUntil([&] { return slow->runs.load() == 1; }));
    // The held pass keeps the status view busy.
    ASSERT_TRUE(engine.GetStatusView().IsBusy());
    Command(ID_OPEN_STATUS);

    // Cancel is offered in German and again in English; the German library
    // is given back while the pass still runs (and the animation with it).
    for (const LANGID language : {kGerman, kEnglish}) {
        // The library in use before the switch; the destroyed window must have used it.
        const HMODULE library = GetResourceModule();
        Command(LanguageCommand(language));
        // The window went while its library was still the one in use.
        ASSERT_FALSE(status->librariesAtDestroy.empty());
        EXPECT_EQ(status->librariesAtDestroy.back(), library) << language;
        ASSERT_EQ(localization->GetCurrentLanguageId(), language);
        const HWND window = status->GetHwnd();
        const HWND toolbar = FindWindowExW(window, nullptr, TOOLBARCLASSNAMEW, nullptr);
        ASSERT_NE(toolbar, nullptr);
        EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONENABLED, ID_CANCEL_UPDATES, 0)) << language;
        // Lets the new window handle its messages, with the animation running, before the next
        // switch.
        ui_driver::PumpFor(std::chrono::milliseconds(500));
    }
    slow->Open();
    ASSERT_TRUE(WaitIdle());
    // After the pass, Cancel is disabled.
    EXPECT_FALSE(SendMessageW(FindWindowExW(status->GetHwnd(), nullptr, TOOLBARCLASSNAMEW, nullptr),
                              TB_ISBUTTONENABLED, ID_CANCEL_UPDATES, 0));
}

TEST_F(QuorvexDlgLanguageTest, GermanMenusGiveEveryItemItsOwnAccessKey)
{
    // German first, so the menus that follow are built in German.
    Command(LanguageCommand(kGerman));
    AddItem(L"home");
    TestConnectoid* lan = AddConnection(L"LAN");
    AddConnection(L"DSL");
    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    // While a pass runs, Cancel is there too.
    ScriptedData* slow = AddItem(L"slow");
    slow->Close();
    Command(ID_UPDATE);
    // The held item keeps the pass running, so the menu includes Cancel.
    ASSERT_TRUE(services.PumpUntil([&] { return connections->GetPendingCount() == 1; }));
    Command(ID_OPEN_STATUS);

    std::vector<MenuEntry> menu = ReadTrayMenu(L"tray-menu-connections-de");
    slow->Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Texts(menu),
              (std::vector<std::wstring>{L"Sch&ließen", L"&Aktualisieren", L"Abbre&chen", L"&Verbinden>",
                                         L"&Trennen>", L"-", L"&Einstellungen...", L"&Konto-Assistent...",
                                         L"&Identitäten>", L"&Statistik>", L"&Protokoll>", L"K&onfiguration>",
                                         L"Sp&rache>", L"-", L"&Unsichtbarer Modus", L"Ruhe&modus", L"-",
                                         L"&Hilfe>", L"-", L"&Beenden"}));
    // Returns the access keys shared within any one level; an empty vector means every item has
    // its own key.
    EXPECT_EQ(SharedAccessKeysOfEveryLevel(menu), std::vector<std::wstring>{});

    // With an upgrade offered, "Install" takes the place of "Open" at
    // the top; its access key is its own too.
    HMENU resource = LoadMenuW(GetResourceModule(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    ASSERT_NE(resource, nullptr);
    std::vector<MenuEntry> full = ui_driver::ReadMenu(GetSubMenu(resource, 0));
    // ReadMenu copied the entries, so the menu can be destroyed at once.
    DestroyMenu(resource);
    full.push_back({});
    full.back().text = Text(IDS_MENU_CLOSE);
    EXPECT_EQ(SharedAccessKeysOfEveryLevel(full), std::vector<std::wstring>{});

    Command(ID_SLEEP);
    // The sleeping menu, checked in German too.
    menu = ReadTrayMenu(L"tray-menu-sleeping-de");
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring>{L"&Aufwecken", L"Inf&o über Quorvex", L"-", L"&Beenden"}));
    EXPECT_EQ(SharedAccessKeysOfEveryLevel(menu), std::vector<std::wstring>{});
}

}  // namespace
