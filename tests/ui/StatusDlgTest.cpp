/*
 * Drives the status window of a CQuorvex engine through its list, views, context menu, keys,
 * export and stored position. The fixture gives the engine a CStatusDlg and a CConnections bound
 * to a MainWindow, initializes it, loads the profile and puts one TestAccount under the current
 * identity. Tests then add ScriptedData items, call Open to create and fill the window, start a
 * pass by bringing up a TestConnectoid, and Pump messages until the items reach the awaited state.
 * Close holds an item in updating until Open lets it finish. Modal message boxes and menus are
 * answered from the thread RunWhileModal hands over.
 */
#include "ui/StatusDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Profile.h"
#include "config/Registry.h"
#include "core/Messages.h"
#include "detection/Connections.h"
#include "tests/app/EngineServices.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

using namespace tree_test;
using namespace ui_driver;
using connection_test::TestConnectoid;
using ui_driver::MenuEntry;

namespace {

namespace fs = std::filesystem;

class StatusDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The engine takes ownership of the status view and the connection set; dialog and
        // connections stay valid only while engine lives, which as a member it does for the whole
        // test.
        auto status = std::make_unique<CStatusDlg>(engine, nullptr);
        dialog = status.get();
        engine.SetStatusView(std::move(status));
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        connections->SetWindow(window.Get());
        engine.SetConnections(std::move(set));
        ASSERT_TRUE(engine.Initialize());
        // The options are changed only after Initialize succeeded; rememberPos stays on so a
        // stored window position is read and written.
        CQxOptions& options = engine.GetOptions();
        options.autoPopup = 0;
        options.autoDetectConnection = 0;
        options.checkUpgrade = 0;  // no upgrade check goes out when a connection comes up
        options.rememberPos = 1;
        engine.LoadProfile();
        ASSERT_TRUE(engine.GetCurrentIdentity());
        // The account goes into list 1 of the current identity; every item AddItem creates sits
        // under it and shows as a row named host.<name>.
        CItem* list = engine.GetCurrentIdentity()->GetList(1);
        account = static_cast<TestAccount*>(list->AppendChild(std::make_unique<TestAccount>(list, L"ns1")));
    }

    void TearDown() override
    {
        // Items a test left closed are opened so every held update can end; the loop then waits
        // for the running count to reach zero before the window is destroyed.
        for (CData* item : engine.GetCurrentDataItems())
            static_cast<ScriptedData*>(item)->Open();
        Pump([&] { return engine.GetUpdateQueue().GetRunningCount() == 0; });
        engine.GetStatusView().Destroy();
    }

    // Creates the window (the engine's main window is not its owner: a
    // message-only window cannot own one) and lists the items.
    void Open()
    {
        ASSERT_TRUE(engine.GetStatusView().Create());
        engine.SetMainWindow(window.Get());
        // Rows are filled and the window shown only after it exists; the list handle is taken last
        // for the helpers that read and select rows.
        engine.RefreshRows();
        engine.ShowStatusWindow(true);
        list = dialog->GetList().GetHwnd();
    }

    ScriptedData* AddItem(const std::wstring& name)
    {
        return static_cast<ScriptedData*>(account->AppendChild(std::make_unique<ScriptedData>(account, name)));
    }

    TestConnectoid* Connect(const std::wstring& address)
    {
        // Each call adds one more connection named LAN; creating it, giving it the address and
        // reporting it connected starts an update pass over the items.
        auto connection = std::make_unique<TestConnectoid>(L"LAN");
        TestConnectoid* lan = connection.get();
        connections->Add(std::move(connection));
        EXPECT_TRUE(lan->Create());
        lan->SetAddress(address);
        lan->HandleConnected();
        return lan;
    }

    // Paints the window before a screenshot.
    void Shoot(const std::wstring& name)
    {
        // RDW_UPDATENOW paints at once, child controls included, so the screenshot shows the
        // current rows.
        RedrawWindow(dialog->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(SaveScreenshot(name));
    }

    // Dispatches this thread's messages until done returns true, waiting up to 20 ms for input
    // when the queue is empty; after 10 seconds it returns false, so a pass that never ends fails
    // the ASSERT instead of hanging the test.
    bool Pump(const std::function<bool()>& done)
    {
        const ULONGLONG end = GetTickCount64() + 10000;
        while (!done()) {
            if (GetTickCount64() > end)
                return false;
            MSG msg;
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            else
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    // Answers the next message box of this thread with the button.
    void AnswerMessageBox(const std::function<void()>& trigger, int button)
    {
        const HWND status = dialog->GetHwnd();
        RunWhileModal(trigger, [button, status](DWORD thread) {
            const HWND box = WaitForWindow([thread, status] { return FindThreadWindow(thread, L"#32770", status); });
            ASSERT_TRUE(box);
            // The button id sent as WM_COMMAND closes the box with that answer, which the
            // trigger's handler then acts on.
            PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    }

    // Opens the list's context menu as the menu key does, reads it while
    // it is shown and closes it.
    std::vector<MenuEntry> ReadContextMenu()
    {
        std::vector<MenuEntry> entries;
        RunWhileModal(
            [&] { SendMessageW(dialog->GetHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1)); },
            [&](DWORD thread) {
                const HWND popup = WaitForPopupMenu(thread);
                ASSERT_NE(popup, nullptr);
                entries = ReadMenu(MenuOfPopup(popup));
                // Escape ends the menu's modal loop without choosing an entry.
                PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            });
        return entries;
    }

    // Hands a key to the window as the program's message loop does, with
    // Ctrl held or not.
    bool PressKey(UINT key, bool control)
    {
        // Ctrl is put into this thread's keyboard state because PreTranslateMessage is called
        // directly, with no real key press; 0x80 marks a key as down.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        // An lParam of 1 gives a repeat count of one.
        MSG message{list, WM_KEYDOWN, key, 1};
        const bool handled = dialog->PreTranslateMessage(message);
        // Ctrl is released again so later key checks do not see it held.
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        return handled;
    }

    // One column's texts for every row, top to bottom as displayed.
    std::vector<std::wstring> Column(int column)
    {
        std::vector<std::wstring> texts;
        for (const auto& row : ListRows(list))
            texts.push_back(row[static_cast<std::size_t>(column)]);
        return texts;
    }

    void SelectRows(std::initializer_list<int> rows)
    {
        // Row index -1 clears the selection of every row before the given rows are selected.
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        for (const int row : rows)
            ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
    }

    RegistryScope registry;
    CQuorvex engine;
    MainWindow window{engine};
    CStatusDlg* dialog = nullptr;
    CConnections* connections = nullptr;
    TestAccount* account = nullptr;
    HWND list = nullptr;
    // The German tests' language library: given back only after TearDown
    // destroyed the window that plays its animation.
    std::optional<CGermanResources> german;
};

TEST_F(StatusDlgTest, ListsEveryItemWithItsStatusAndStatisticsDuringAndAfterAPass)
{
    // slow is held in updating so the first screenshot shows one row still updating beside one
    // finished.
    ScriptedData* slow = AddItem(L"slow");
    AddItem(L"fast");
    slow->Close();
    Open();
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_COUNT), L"2 items in the list.");
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"host.slow", L"host.fast"}));
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"test", L"test"}));

    Connect(L"81.2.3.4");
    // Waits only for the second item; slow must still be updating, which the next checks confirm.
    ASSERT_TRUE(Pump([&] { return engine.GetCurrentDataItems()[1]->GetStatus() == item_rules::kUpToDate; }));
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{slow->GetStatusText(),
                                                    engine.GetCurrentDataItems()[1]->GetStatusText()}));
    EXPECT_EQ(slow->GetStatus(), item_rules::kUpdating);
    EXPECT_NE(Column(2)[0], Column(2)[1]);
    // One item, slow, is still pending, and the status line says servers are being updated.
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_PENDING), L"1");
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_TEXT), LoadResourceString(IDS_STATUS_UPDATING_SERVERS));
    Shoot(L"status-updating");

    // Once slow is let go and no connection has work left, both rows show the same status text and
    // the pending count is 0.
    slow->Open();
    ASSERT_TRUE(Pump([&] { return connections->GetPendingCount() == 0; }));
    EXPECT_EQ(Column(2), (std::vector<std::wstring>(2, slow->GetStatusText())));
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_PENDING), L"0");

    dialog->ShowStatisticsView();
    EXPECT_EQ(TabCtrl_GetCurSel(dialog->Item(IDC_STATUS_TABS)), 1);
    // After one successful pass each item's availability is 100.0%, and its since column has a
    // value.
    EXPECT_EQ(Column(2), (std::vector<std::wstring>(2, L"100.0%")));
    EXPECT_NE(Column(1)[0], LoadResourceString(IDS_UNAVAILABLE));
    Shoot(L"status-statistics");
}

TEST_F(StatusDlgTest, ViewsHaveTheirColumnsAndEachTitleSortsOneWay)
{
    ScriptedData* beta = AddItem(L"Beta");
    ScriptedData* alpha = AddItem(L"alpha");
    ScriptedData* never = AddItem(L"gamma");
    // Statistics are given as attempts then updates, as the expected texts work out: {4, 1} shows
    // 25.0%, {4, 4} shows 100.0%, and gamma with none shows 0.0%.
    beta->SetStatistics({4, 1});
    alpha->SetStatistics({4, 4});
    Open();
    EXPECT_EQ(ListColumnCount(list), 3);
    HWND header = ListView_GetHeader(list);
    NMLISTVIEW click{};
    click.hdr = {list, IDC_STATUS_LIST, LVN_COLUMNCLICK};

    // Clicking the name title sorts ascending without regard to case: alpha, Beta, gamma.
    click.iSubItem = 0;
    SendMessageW(dialog->GetHwnd(), WM_NOTIFY, IDC_STATUS_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"host.alpha", L"host.Beta", L"host.gamma"}));
    // A second click keeps the order: no toggling.
    SendMessageW(dialog->GetHwnd(), WM_NOTIFY, IDC_STATUS_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"host.alpha", L"host.Beta", L"host.gamma"}));
    // Passes run over the rows in this order.
    EXPECT_EQ(engine.GetStatusView().GetRowItems(engine), (std::vector<CData*>{alpha, beta, never}));

    dialog->ShowStatisticsView();
    wchar_t title[64] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = 64;
    // Column 1 of the statistics view is titled Since; gamma, never updated, shows the unavailable
    // text there.
    Header_GetItem(header, 1, &item);
    EXPECT_STREQ(title, L"Since");
    EXPECT_EQ(Column(1)[2], LoadResourceString(IDS_UNAVAILABLE));
    click.iSubItem = 2;
    // Availability sorts highest first, 100.0%, 25.0%, 0.0%, which here gives the same row order
    // as the name sort.
    SendMessageW(dialog->GetHwnd(), WM_NOTIFY, IDC_STATUS_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"host.alpha", L"host.Beta", L"host.gamma"}));
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"100.0%", L"25.0%", L"0.0%"}));
    EXPECT_EQ(dialog->GetList().GetView(), CDataListCtrl::kStatisticsView);
}

TEST_F(StatusDlgTest, DeleteRemovesTheSelectedItemsButOnlyDeselectsAnUpdatingOne)
{
    ScriptedData* busy = AddItem(L"busy");
    AddItem(L"idle");
    AddItem(L"kept");
    // busy is held in updating; the pass is awaited until only its connection work is left.
    busy->Close();
    Open();
    Connect(L"81.2.3.4");
    ASSERT_TRUE(Pump([&] { return busy->GetStatus() == item_rules::kUpdating && connections->GetPendingCount() == 1; }));
    // A value written under idle's key shows afterwards whether the key itself was removed.
    CRegistry::WriteString(engine.GetCurrentDataItems()[1]->GetKeyPath(), L"Marker", L"1");

    // Rows 0 (busy) and 1 (idle) are selected and the delete question is answered Yes: idle and
    // its key go, while busy stays as a row and an item but loses its selection.
    SelectRows({0, 1});
    const std::wstring idleKey = engine.GetCurrentDataItems()[1]->GetKeyPath();
    AnswerMessageBox([&] { SendMessageW(dialog->GetHwnd(), WM_COMMAND, ID_LIST_DELETE, 0); }, IDYES);

    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"host.busy", L"host.kept"}));
    EXPECT_EQ(account->GetChildCount(), 2u);
    EXPECT_EQ(ListView_GetSelectedCount(list), 0u);
    EXPECT_EQ(CRegistry::ReadString(idleKey, L"Marker", L"gone"), L"gone");
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_COUNT), L"2 items in the list.");
}

TEST_F(StatusDlgTest, ItemMenuGraysWhatTheItemsStateForbids)
{
    ScriptedData* busy = AddItem(L"busy");
    ScriptedData* held = AddItem(L"held");
    ScriptedData* ignored = AddItem(L"ignored");
    ScriptedData* fine = AddItem(L"fine");
    CItem* servers = account->GetParent();
    // A second account, excluded, holds an item whose status becomes ignored although the item
    // itself was never marked.
    auto* excluded = static_cast<TestAccount*>(servers->AppendChild(std::make_unique<TestAccount>(servers, L"ns2")));
    excluded->SetIncluded(false);
    auto* outside = static_cast<ScriptedData*>(excluded->AppendChild(std::make_unique<ScriptedData>(excluded, L"outside")));
    held->result = -14;   // host not found, and on hold
    ignored->ToggleIgnored();
    busy->Close();
    Open();
    Connect(L"81.2.3.4");
    ASSERT_TRUE(Pump([&] {
        return busy->GetStatus() == item_rules::kUpdating && held->IsOnHold() &&
               fine->GetStatus() == item_rules::kUpToDate && ignored->GetStatus() == item_rules::kIgnored &&
               outside->GetStatus() == item_rules::kIgnored;
    }));

    struct Case {
        const wchar_t* name;
        int row;
        std::vector<UINT> grayed;
        bool ignoreChecked;
    };
    // Each case names a row's state, the menu entries that must be grayed and whether Ignore is
    // checked; an updating row, for example, cannot be deleted.
    const Case cases[] = {
        {L"updating", 0, {ID_LIST_FORCE_UPDATE, ID_LIST_IGNORE, ID_LIST_CLEAR_HOLD, ID_LIST_DELETE}, false},
        {L"on hold", 1, {ID_LIST_FORCE_UPDATE, ID_LIST_COPY_ADDRESS}, false},
        {L"ignored", 2, {ID_LIST_FORCE_UPDATE, ID_LIST_CLEAR_HOLD}, true},
        {L"up to date", 3, {ID_LIST_CLEAR_HOLD}, false},
        {L"account not included", 4, {ID_LIST_FORCE_UPDATE, ID_LIST_IGNORE, ID_LIST_CLEAR_HOLD}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        SelectRows({c.row});
        const std::vector<MenuEntry> menu = ReadContextMenu();
        ASSERT_NE(ui_driver::FindEntry(menu, ID_LIST_DETAILS), nullptr);
        // Details is the default entry in every state.
        EXPECT_TRUE(ui_driver::FindEntry(menu, ID_LIST_DETAILS)->isDefault);
        std::vector<UINT> grayed;
        // Separators are left out, and both lists are sorted so the menu's own order does not
        // matter.
        for (const MenuEntry& entry : menu)
            if (entry.grayed && !entry.separator)
                grayed.push_back(entry.id);
        std::vector<UINT> expected = c.grayed;
        std::sort(expected.begin(), expected.end());
        std::sort(grayed.begin(), grayed.end());
        EXPECT_EQ(grayed, expected);
        // The check mark on Ignore follows the item's ignored state, also for the item whose
        // account is excluded.
        EXPECT_EQ(ui_driver::FindEntry(menu, ID_LIST_IGNORE)->checked, c.ignoreChecked);
    }
}

TEST_F(StatusDlgTest, IgnoreTogglesTheSelectedItemsAndTheirRows)
{
    ScriptedData* first = AddItem(L"first");
    ScriptedData* second = AddItem(L"second");
    ScriptedData* third = AddItem(L"third");
    Open();
    Connect(L"81.2.3.4");
    // Waits until the pass is done and the last item is up to date, so every row shows the
    // up-to-date text.
    ASSERT_TRUE(Pump([&] { return connections->GetPendingCount() == 0 && third->GetStatus() == item_rules::kUpToDate; }));
    const std::wstring upToDate = third->GetStatusText();

    SelectRows({0, 2});
    // Only the selected rows 0 and 2 become ignored, and their rows change at once.
    SendMessageW(dialog->GetHwnd(), WM_COMMAND, ID_LIST_IGNORE, 0);
    EXPECT_TRUE(first->IsIgnored());
    EXPECT_FALSE(second->IsIgnored());
    EXPECT_TRUE(third->IsIgnored());
    EXPECT_EQ(first->GetStatus(), item_rules::kIgnored);
    // The default 9 tells a missing value apart from a stored 0 or 1.
    EXPECT_EQ(CRegistry::ReadNumber(first->GetKeyPath(), L"Ignored", 9), 1u);
    const std::wstring ignoredText = first->GetStatusText();
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{ignoredText, upToDate, ignoredText}));

    // Toggled back, the flag goes but the row says "Ignored" until the next update.
    SelectRows({0});
    SendMessageW(dialog->GetHwnd(), WM_COMMAND, ID_LIST_IGNORE, 0);
    EXPECT_FALSE(first->IsIgnored());
    EXPECT_TRUE(third->IsIgnored());
    EXPECT_EQ(CRegistry::ReadNumber(first->GetKeyPath(), L"Ignored", 9), 0u);
    EXPECT_EQ(Column(2)[0], ignoredText);
}

TEST_F(StatusDlgTest, ListKeysSelectAllAndAskBeforeDeleting)
{
    AddItem(L"one");
    AddItem(L"two");
    AddItem(L"three");
    Open();
    SetFocus(list);

    // Ctrl+A is taken by the window and selects every row.
    EXPECT_TRUE(PressKey('A', true));
    EXPECT_EQ(ListView_GetSelectedCount(list), 3u);

    std::wstring question;
    const HWND status = dialog->GetHwnd();
    // Delete asks first; answering No leaves the three rows and the three items.
    RunWhileModal([&] { EXPECT_TRUE(PressKey(VK_DELETE, false)); },
                  [&](DWORD thread) {
                      const HWND box = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770", status); });
                      ASSERT_NE(box, nullptr);
                      question = ControlText(box, 0xFFFF);
                      PostMessageW(box, WM_COMMAND, IDNO, 0);
                  });
    EXPECT_EQ(question, LoadResourceString(IDS_CONFIRM_DELETE));
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(account->GetChildCount(), 3u);
}

TEST_F(StatusDlgTest, ExportWritesOneQuotedCsvLinePerRow)
{
    ScriptedData* odd = AddItem(L"a,\"b\"");
    AddItem(L"plain");
    odd->SetStatistics({2, 1});
    Open();
    // The process id in the file name keeps parallel runs of the test apart.
    const fs::path file = fs::temp_directory_path() / (L"qx-stats-" + std::to_wstring(GetCurrentProcessId()) + L".csv");
    ASSERT_TRUE(engine.GetStatusView().ExportStatistics(file.wstring()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    fs::remove(file);
    // The name with a comma and quotes is quoted with its quotes doubled; no item was updated, so
    // the since column reads (unavailable); {2, 1} gives 50.0% and no statistics 0.0%. Each line
    // ends with CRLF.
    EXPECT_EQ(text.str(), "\"host.a,\"\"b\"\"\",(unavailable),50.0%\r\nhost.plain,(unavailable),0.0%\r\n");
    // A path into a folder that cannot be reached makes the export return false.
    EXPECT_FALSE(engine.GetStatusView().ExportStatistics(L"Z:\\no\\such\\folder\\stats.csv"));
}

TEST_F(StatusDlgTest, ResetStatisticsClearsTheCountsAndTheStoredValues)
{
    ScriptedData* item = AddItem(L"counted");
    item->SetStatistics({5, 3});
    Open();
    // The stored count is written first, so the reset is seen to clear the stored values as well
    // as the item's counts; the default 9 would show a missing value.
    CRegistry::WriteNumber(item->GetKeyPath(), L"NumAttempts", 5);
    engine.GetStatusView().ResetAllStatistics();
    EXPECT_EQ(item->GetStatistics().attempts, 0u);
    EXPECT_EQ(CRegistry::ReadNumber(item->GetKeyPath(), L"NumAttempts", 9), 0u);
    EXPECT_EQ(CRegistry::ReadNumber(item->GetKeyPath(), L"NumUpdates", 9), 0u);
}

TEST_F(StatusDlgTest, EmptyListAndAddressTooltip)
{
    Open();
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_COUNT), L"0 items in the list.");
    // The identity label shows the current identity's name.
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_IDENTITY), engine.GetCurrentIdentity()->GetName());
    dialog->SetAddresses({L"81.2.3.4", L"10.0.0.1"});
    // With two addresses the address field shows the first.
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_ADDRESS), L"81.2.3.4");
    Shoot(L"status-empty");
}

TEST_F(StatusDlgTest, GermanWindowFitsItsTexts)
{
    // The German library is loaded before Open, so the window is built with German texts.
    german.emplace();
    ASSERT_TRUE(german->IsLoaded());
    ScriptedData* slow = AddItem(L"slow");
    AddItem(L"fast");
    slow->Close();
    Open();
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_GROUP_PENDING), L"Ausstehend");
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_COUNT), L"2 Einträge in der Liste.");
    Connect(L"81.2.3.4");
    ASSERT_TRUE(Pump([&] {
        return engine.GetCurrentDataItems()[1]->GetStatus() == item_rules::kUpToDate &&
               slow->GetStatus() == item_rules::kUpdating;
    }));
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_TEXT), LoadResourceString(IDS_STATUS_UPDATING_SERVERS));
    Shoot(L"status-updating-de");

    slow->Open();
    ASSERT_TRUE(Pump([&] { return connections->GetPendingCount() == 0; }));
    dialog->ShowStatisticsView();
    Shoot(L"status-statistics-de");
}

TEST_F(StatusDlgTest, GermanEmptyList)
{
    german.emplace();
    ASSERT_TRUE(german->IsLoaded());
    Open();
    dialog->SetAddresses({L"255.255.255.255"});
    EXPECT_EQ(ControlText(dialog->GetHwnd(), IDC_STATUS_ADDRESS), L"255.255.255.255");
    Shoot(L"status-empty-de");
}

TEST_F(StatusDlgTest, WindowPosOfAnotherFontSizeIsIgnored)
{
    // Learn the font height from a first window.
    ASSERT_TRUE(engine.GetStatusView().Create());
    LOGFONTW font{};
    // The window's font height is what a stored position must carry to be used.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog->GetHwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
    engine.GetOptions().rememberPos = 0;   // the first window saves nothing
    engine.GetStatusView().Destroy();
    engine.GetOptions().rememberPos = 1;

    // The first stored position has a height 3 above the window font's and must be ignored; the
    // second has the same height and must put the window at 123, 77.
    for (const int height : {static_cast<int>(font.lfHeight) + 3, static_cast<int>(font.lfHeight)}) {
        // The last of the eleven numbers is the font height; the seventh and eighth are left and
        // top.
        CRegistry::WriteString(L"Status", L"WindowPos",
                               L"0,1,-1,-1,-1,-1,123,77,700,520," + std::to_wstring(height));
        ASSERT_TRUE(engine.GetStatusView().Create());
        WINDOWPLACEMENT placement{sizeof placement};
        GetWindowPlacement(dialog->GetHwnd(), &placement);
        EXPECT_EQ(placement.rcNormalPosition.left == 123 && placement.rcNormalPosition.top == 77,
                  height == font.lfHeight)
            << height;
        // rememberPos is off while the window is destroyed, so closing does not overwrite the
        // value stored for the next round.
        engine.GetOptions().rememberPos = 0;
        engine.GetStatusView().Destroy();
        engine.GetOptions().rememberPos = 1;
    }
}

}  // namespace

namespace {

TEST_F(StatusDlgTest, ForceUpdateRunsTheSelectionAgainAndClearHoldAsksFirst)
{
    // held fails with an invalid login and goes on hold, while fine ends up to date.
    ScriptedData* held = AddItem(L"held");
    ScriptedData* fine = AddItem(L"fine");
    held->result = -item_rules::kInvalidLogin;   // a failure that puts the item on hold
    Open();
    Connect(L"81.2.3.4");
    ASSERT_TRUE(Pump([&] { return connections->GetPendingCount() == 0; }));
    ASSERT_TRUE(held->IsOnHold());
    ASSERT_EQ(fine->GetStatus(), item_rules::kUpToDate);
    // The run count before forcing, so exactly one more run can be awaited.
    const int fineRuns = fine->runs;

    // An up-to-date item is sent again when forced.
    SelectRows({1});
    SendMessageW(dialog->GetHwnd(), WM_COMMAND, ID_LIST_FORCE_UPDATE, 0);
    ASSERT_TRUE(Pump([&] { return fine->runs == fineRuns + 1 && connections->GetPendingCount() == 0; }));
    EXPECT_EQ(fine->GetStatus(), item_rules::kUpToDate);

    // Clearing a hold asks first; "No" keeps it.
    SelectRows({0});
    AnswerMessageBox([&] { SendMessageW(dialog->GetHwnd(), WM_COMMAND, ID_LIST_CLEAR_HOLD, 0); }, IDNO);
    EXPECT_TRUE(held->IsOnHold());
    AnswerMessageBox([&] { SendMessageW(dialog->GetHwnd(), WM_COMMAND, ID_LIST_CLEAR_HOLD, 0); }, IDYES);
    EXPECT_FALSE(held->IsOnHold());
}

}  // namespace
