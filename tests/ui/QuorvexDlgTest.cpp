// The main window with a real engine, real connections and the real tray
// icon: the icon follows a pass, the tray menu is built for the state, and
// the menu's commands reach the engine.

#include "ui/QuorvexDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "core/resource.h"
#include "detection/Connections.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/RecordingTrayIcon.h"
#include "ui/Localization.h"
#include "ui/StatusDlg.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"

using namespace tree_test;
using connection_test::TestConnectoid;
using ui_driver::MenuEntry;

namespace {

// Item services wired to the engine as the program's are: the engine's
// update queue, results through the main window, the real connections.
class EngineServices : public FakeServices {
public:
    CItemConnection* FindConnection(std::wstring_view name) override
    {
        return set ? set->FindByName(name) : nullptr;
    }
    CUpdateQueue& GetUpdateQueue() override { return engine->GetUpdateQueue(); }
    bool PostResult(int result, CData* item) override
    {
        return PostMessageW(window, kMsgUpdateResult, static_cast<WPARAM>(result), reinterpret_cast<LPARAM>(item));
    }

    CQuorvex* engine = nullptr;
    HWND window = nullptr;
    CConnections* set = nullptr;
};


std::wstring Text(UINT id)
{
    return LoadResourceString(id);
}

// The texts of a menu's items, separators as "-", popups as "text>".
std::vector<std::wstring> Texts(const std::vector<MenuEntry>& entries)
{
    std::vector<std::wstring> texts;
    for (const MenuEntry& entry : entries)
        texts.push_back(entry.separator ? L"-" : entry.submenu.empty() ? entry.text : entry.text + L">");
    return texts;
}

const MenuEntry* FindText(const std::vector<MenuEntry>& entries, const std::wstring& text)
{
    for (const MenuEntry& entry : entries)
        if (entry.text == text)
            return &entry;
    return nullptr;
}

class QuorvexDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        Starts().Clear();
        auto tray = std::make_unique<RecordingTrayIcon>();
        this->tray = tray.get();
        engine.SetTrayIcon(std::move(tray));
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        engine.SetConnections(std::move(set));
        ASSERT_TRUE(engine.Initialize());
        CQxOptions& options = engine.GetOptions();
        options.enabled = 1;
        options.autoPopup = 0;
        options.autoDetectConnection = 0;
        options.showBalloons = 1;
        options.updateAgainFailure = 0;

        localization = std::make_unique<CLocalization>(engine.GetProgramDirectory(), engine.GetVersion());
        localization->SelectLanguage(0);
        dialog = std::make_unique<CQuorvexDlg>(engine, *localization);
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
        engine.GetCycle().SetItemSource([identity] { return identity->GetDataItems(); });
        engine.Resume();
    }

    void TearDown() override
    {
        for (CData* item : profile.GetCurrentIdentity()->GetDataItems())
            static_cast<ScriptedData*>(item)->Open();
        services.PumpUntil([&] { return engine.GetUpdateQueue().GetRunningCount() == 0; });
        if (!engine.IsExiting())
            engine.Exit();
        // Destroying the main window asked the message loop to end.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    ScriptedData* AddItem(const std::wstring& name)
    {
        return static_cast<ScriptedData*>(account->AppendChild(std::make_unique<ScriptedData>(account, name)));
    }

    TestConnectoid* AddConnection(const std::wstring& name)
    {
        auto connection = std::make_unique<TestConnectoid>(name);
        TestConnectoid* added = connection.get();
        connections->Add(std::move(connection));
        EXPECT_TRUE(added->Create());
        return added;
    }

    static void Connect(TestConnectoid* connection, const std::wstring& address)
    {
        connection->SetAddress(address);
        connection->HandleConnected();
    }

    bool WaitIdle()
    {
        return services.PumpUntil([&] { return connections->GetPendingCount() == 0; });
    }

    void Command(UINT command) const { SendMessageW(window, WM_COMMAND, command, 0); }

    void SendTray(UINT mouseMessage) const
    {
        SendMessageW(window, CTrayIcon::CallbackMessage(), CTrayIcon::kIconId, mouseMessage);
    }

    // Opens the tray menu as a click on the icon does, reads it while it
    // is shown (with a screenshot when named) and closes it.
    std::vector<MenuEntry> ReadTrayMenu(const std::wstring& screenshot = L"")
    {
        std::vector<MenuEntry> entries;
        ui_driver::RunWhileModal([&] { SendTray(WM_RBUTTONDOWN); },
                                 [&](DWORD uiThread) {
                                     const HWND popup = ui_driver::WaitForPopupMenu(uiThread);
                                     ASSERT_NE(popup, nullptr);
                                     entries = ui_driver::ReadMenu(ui_driver::MenuOfPopup(popup));
                                     if (!screenshot.empty()) {
                                         Sleep(300);   // painted
                                         EXPECT_TRUE(ui_driver::SaveScreenshot(screenshot));
                                     }
                                     PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                                 });
        return entries;
    }

    std::wstring OnlineTooltip(const std::wstring& address) const
    {
        return FormatText(Text(IDS_TIP_ONLINE).c_str(), engine.GetVersionText(true).c_str(), address.c_str(),
                          Text(IDS_STATUS_ONLINE).c_str());
    }
    std::wstring StatusTooltip(UINT statusId) const
    {
        return FormatText(Text(IDS_TIP_STATUS).c_str(), engine.GetVersionText(true).c_str(), Text(statusId).c_str());
    }

    RegistryScope registry;
    CQuorvex engine;
    EngineServices services;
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
    EXPECT_EQ(tray->GetIcons().front(), static_cast<unsigned>(IDI_TRAY_OFFLINE));
    EXPECT_TRUE(tray->ShellHasIcon());

    item->Close();
    Connect(lan, L"81.2.3.4");
    // Updating: the address is in the tooltip, the shell has it too.
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 1; }));
    EXPECT_EQ(connections->GetPendingCount(), 1);
    EXPECT_EQ(tray->GetTooltip(), OnlineTooltip(L"81.2.3.4"));
    EXPECT_EQ(std::wstring(tray->calls.back().data.szTip), OnlineTooltip(L"81.2.3.4"));
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_ONLINE});
    EXPECT_TRUE(ui_driver::SaveScreenshot(L"tray-icon-updating"));

    item->Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_ONLINE});
    EXPECT_EQ(tray->GetTooltip(), OnlineTooltip(L"81.2.3.4"));
    EXPECT_EQ(tray->GetBalloonHelpAnchor(), 0);
}

TEST_F(QuorvexDlgTest, TrayIconShowsAFailedPassAndItsErrorBalloon)
{
    ScriptedData* item = AddItem(L"home");
    item->result = 14;   // host not found: help page 15
    TestConnectoid* lan = AddConnection(L"LAN");
    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_FAILED});
    EXPECT_EQ(tray->GetTooltip(), OnlineTooltip(L"81.2.3.4"));
    EXPECT_EQ(tray->GetBalloonHelpAnchor(), 15);
    const NOTIFYICONDATAW& balloon = tray->calls.back().data;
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
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

    // The new taskbar knows no icon.
    NOTIFYICONDATAW gone{};
    gone.cbSize = NOTIFYICONDATAW_V2_SIZE;
    gone.hWnd = window;
    gone.uID = CTrayIcon::kIconId;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_FALSE(tray->ShellHasIcon());
    SendMessageW(window, taskbarCreated, 0, 0);
    EXPECT_TRUE(tray->ShellHasIcon());
    EXPECT_EQ(std::wstring(tray->calls.back().data.szTip), tray->GetTooltip());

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
    const std::vector<MenuEntry> menu = ReadTrayMenu(L"tray-menu-running");
    const std::vector<std::wstring> top = Texts(menu);
    const std::vector<std::wstring> expected = {
        L"&Open", L"&Connect", L"-", L"&Setup...", L"&Account Assistant...", L"&Identities>", L"S&tatistics>",
        L"&Log>", L"Configu&ration>", L"L&anguage>", L"-", L"Stealth &Mode", L"&Sleep Mode", L"-", L"&Help>", L"-",
        L"&Exit"};
    EXPECT_EQ(top, expected);
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_OPEN_STATUS)->isDefault);
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_CONNECT)->grayed);
    // Their windows come later: shown, but grayed.
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_SETUP)->grayed);
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_ACCOUNT_ASSISTANT)->grayed);
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_CHECK_UPGRADE)->grayed);
    // No log without logging.
    for (UINT command : {ID_VIEW_LOG, ID_RESET_LOG, ID_EXPORT_LOG, ID_ADD_LOG_COMMENT})
        EXPECT_TRUE(ui_driver::FindEntry(menu, command)->grayed) << command;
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
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_CONNECT)->grayed);
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_DISCONNECT), nullptr);
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_UPDATE), nullptr);

    Connect(lan, L"81.2.3.4");
    ASSERT_TRUE(WaitIdle());
    menu = ReadTrayMenu();
    EXPECT_EQ(ui_driver::FindEntry(menu, ID_CONNECT), nullptr);
    ASSERT_NE(ui_driver::FindEntry(menu, ID_DISCONNECT), nullptr);
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_DISCONNECT)->submenu.empty());
    EXPECT_NE(ui_driver::FindEntry(menu, ID_UPDATE), nullptr);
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
    const MenuEntry* connect = FindText(menu, Text(IDS_MENU_CONNECT));
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(Texts(connect->submenu), (std::vector<std::wstring>{L"LAN", L"DSL && Co", L"-", Text(IDS_MENU_CONNECT_ALL)}));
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
    ASSERT_TRUE(WaitIdle());
    Command(ID_DISCONNECT_FIRST);
    EXPECT_FALSE(lan->IsConnected());
    EXPECT_TRUE(dsl->IsConnected());
}

TEST_F(QuorvexDlgTest, SleepingShowsTheSleepMenuAndWakeUpRunsAgain)
{
    Command(ID_SLEEP);
    EXPECT_FALSE(engine.IsEnabled());
    EXPECT_EQ(tray->GetTooltip(), StatusTooltip(IDS_STATUS_DISABLED));
    EXPECT_EQ(tray->GetIcons(), std::vector<unsigned>{IDI_TRAY_DISABLED});

    const std::vector<MenuEntry> menu = ReadTrayMenu(L"tray-menu-sleeping");
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring>{L"&Wake Up", L"&About Quorvex", L"-", L"&Exit"}));
    EXPECT_TRUE(menu.front().isDefault);

    // A double-click on the icon wakes the program up.
    SendTray(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(engine.IsEnabled());
    EXPECT_EQ(tray->GetTooltip(), StatusTooltip(IDS_STATUS_OFFLINE));
    Command(ID_SLEEP);
    Command(ID_WAKE_UP);
    EXPECT_TRUE(engine.IsEnabled());
    EXPECT_TRUE(engine.IsTicking());
}

TEST_F(QuorvexDlgTest, DoubleClickTogglesTheStatusWindowUnlessADialogWaits)
{
    SendTray(WM_LBUTTONDBLCLK);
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
                                 SendMessageW(window, CTrayIcon::CallbackMessage(), CTrayIcon::kIconId,
                                              WM_LBUTTONDBLCLK);
                                 PostMessageW(box, WM_COMMAND, IDOK, 0);
                             });
    EXPECT_FALSE(engine.GetStatusView().IsShown());
}

TEST_F(QuorvexDlgTest, IdentitiesPopupHasOneEntryPerIdentityAndMakesTheChosenOneCurrent)
{
    // A zone of a DNS server per host, as the registry holds them.
    for (const auto& [identity, zone] : {std::pair{L"Home", L"home.example.net"}, std::pair{L"Work", L"mail.example.net"},
                                         std::pair{L"Work", L"work.example.net"}})
        CRegistry::WriteString(std::wstring(L"Identities\\") + identity + L"\\DNS Servers\\ns1.example.net\\" + zone,
                               L"Zone", zone);
    CRegistry::WriteString(L"Identities", L"", L"Home");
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
    ASSERT_EQ(hosts(), std::vector<std::wstring>{L"home.example.net"});

    std::vector<MenuEntry> menu = ReadTrayMenu();
    const MenuEntry* identities = FindText(menu, L"&Identities");
    ASSERT_NE(identities, nullptr);
    EXPECT_EQ(Texts(identities->submenu),
              (std::vector<std::wstring>{L"Home", L"Work", L"-", L"&Add Identity...", L"&Manage Identities..."}));
    EXPECT_TRUE(ui_driver::FindEntry(menu, ID_IDENTITY_FIRST)->checked);
    EXPECT_FALSE(ui_driver::FindEntry(menu, ID_IDENTITY_FIRST + 1)->checked);

    // The identities submenu open, for the picture.
    ui_driver::RunWhileModal([&] { SendTray(WM_RBUTTONDOWN); },
                             [&](DWORD uiThread) {
                                 const HWND popup = ui_driver::WaitForPopupMenu(uiThread);
                                 ASSERT_NE(popup, nullptr);
                                 PostMessageW(popup, WM_CHAR, L'i', 0);
                                 Sleep(300);
                                 // The highlight on "Work", the check on "Home".
                                 PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
                                 Sleep(300);
                                 EXPECT_TRUE(ui_driver::SaveScreenshot(L"tray-menu-identities"));
                                 PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                                 PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                             });

    Command(ID_IDENTITY_FIRST + 1);
    ASSERT_NE(engine.GetCurrentIdentity(), nullptr);
    EXPECT_EQ(engine.GetCurrentIdentity()->GetLiteralName(), L"Work");
    EXPECT_EQ(CRegistry::ReadString(L"Identities", L"", L""), L"Work");
    EXPECT_EQ(engine.GetSuspendCount(), 0);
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
    lan->SetAddress(L"81.2.3.5");
    Command(ID_UPDATE);
    ASSERT_TRUE(services.PumpUntil([&] { return item->runs.load() == 2; }));
    EXPECT_EQ(connections->GetPendingCount(), 1);
    const std::vector<MenuEntry> menu = ReadTrayMenu();
    EXPECT_NE(ui_driver::FindEntry(menu, ID_CANCEL_UPDATES), nullptr);

    Command(ID_CANCEL_UPDATES);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(item->GetStatus(), 23);   // cancelled
    EXPECT_EQ(ui_driver::FindEntry(ReadTrayMenu(), ID_CANCEL_UPDATES), nullptr);
}

TEST_F(QuorvexDlgTest, ExitRemovesTheIconAndEndsTheMainWindow)
{
    ASSERT_TRUE(tray->ShellHasIcon());
    Command(ID_EXIT);
    EXPECT_TRUE(engine.IsExiting());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(tray->IsAdded());
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
