// The connection windows driven as the user would: the connection sheet
// (engine side included), the adapter's sheet with its interval rule and
// its system-dependent buttons, the MAC changer, and the binding page of
// a data item. Every page and dialog is photographed in English and German.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Quorvex.h"
#include "config/Identity.h"
#include "config/Registry.h"
#include "detection/AdapterConnectoid.h"
#include "detection/AdapterGateway.h"
#include "detection/GatewaySet.h"
#include "detection/Connections.h"
#include "tests/app/EngineServices.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/detection/TestConnectoid.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/BindingPage.h"
#include "ui/ConnectionSheets.h"
#include "ui/MacAddressDlg.h"
#include "ui/QxPropertySheet.h"
#include "ui/QxSetupWindows.h"
#include "ui/UiResources.h"
#include "util/FormatText.h"
#include "util/Resources.h"
#include "util/UserRights.h"

using namespace ui_driver;
using connection_test::TestConnectoid;

namespace {

// A watched connection whose adapter or entry is not on the system now.
class AbsentConnectoid : public TestConnectoid {
public:
    // Being absent is its only difference from TestConnectoid.
    explicit AbsentConnectoid(std::wstring name) : TestConnectoid(std::move(name)) { SetPresent(false); }
};

// A connection the system offers; counts how often its settings were opened.
class OfferedConnectoid : public TestConnectoid {
public:
    OfferedConnectoid(std::wstring name, std::atomic<int>& opened) : TestConnectoid(std::move(name)), m_opened(opened)
    {
    }
    // Counts instead of opening anything; the shared counter lets the driver thread wait until
    // ticking a new connection has opened its settings.
    bool EditProperties(HWND) override
    {
        ++m_opened;
        return false;
    }

private:
    // Refers to the fixture's counter, which must outlive every candidate. It is atomic because
    // the UI thread raises it while the driver thread reads it.
    std::atomic<int>& m_opened;
};

// One instance id, shared by the adapters of the adapter-sheet tests and the German test.
constexpr wchar_t kInstanceId[] = L"{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}";

// The row's check box: 0 none, 1 empty, 2 ticked.
int Checked(HWND list, int row)
{
    // The check box is the state image, kept in bits 12 to 15 of the item state, so the shift
    // yields its index.
    return static_cast<int>(ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12);
}

HWND MessageBoxOf(DWORD thread, HWND skip)
{
    // Waits for a dialog of the thread that has a control 0xFFFF and is not skip; passing the
    // sheet as skip keeps the sheet itself from matching.
    return WaitForWindow([&] {
        const HWND box = FindThreadWindow(thread, L"#32770", skip);
        return box && GetDlgItem(box, 0xFFFF) ? box : nullptr;
    });
}

std::wstring Text(UINT id)
{
    // Loaded from the current resources, so expected texts follow whichever language is loaded,
    // German included.
    return LoadResourceString(id);
}

// The text of the message box the thread shows next, once it is answered
// with OK and gone; a screenshot of it first when named.
std::wstring AnswerMessageBox(DWORD thread, const std::wstring& screenshot = L"")
{
    HWND box = nullptr;
    // WaitForMessageBoxText also hands back the box, so it can be answered below.
    const std::wstring text = WaitForMessageBoxText(thread, &box);
    if (!screenshot.empty()) {
        // Taken while the box is still on screen.
        EXPECT_TRUE(SaveScreenshot(screenshot));
    }
    // Posted so this thread is not held by the UI thread. It then waits until the window is
    // destroyed, with the desktop window serving only as a non-null result.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitForWindow([&] { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
    return text;
}

// Presses a button of a page or dialog as a click would, without waiting
// for what it opens.
void PostClick(HWND dialog, int id)
{
    // Carries the button's handle, as a real click notification does. It is posted because the
    // click may open a modal loop that a sent message would wait on.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Builds an engine, its connection set and a main window over a registry sandbox; each test adds
// watched and offered connections and then drives a sheet.
class ConnectionSheetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The engine owns the set after SetConnections; the raw pointer stays valid for the tests
        // as long as the engine lives.
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        connections->SetWindow(window.Get());
        engine.SetConnections(std::move(set));
        // Uses the real setup windows, so SetupConnections shows the actual connection sheet.
        engine.SetSetupWindows(std::make_unique<CQxSetupWindows>(engine));
        ASSERT_TRUE(engine.Initialize());
        // Set after Initialize so it replaces whatever Initialize put there.
        engine.GetOptions().autoDetectConnection = 0;
    }

    // A watched connection.
    template <class Kind>
    Kind* Watch(const std::wstring& name)
    {
        auto connection = std::make_unique<Kind>(name);
        Kind* watched = connection.get();
        // The connection is attached to the set before Create and then handed to the set, which
        // owns it; the returned pointer is for the test's own use.
        connection->Attach(connections);
        EXPECT_TRUE(connection->Create());
        connections->Add(std::move(connection));
        return watched;
    }

    // The system offers these connections as candidates.
    void Offer(std::vector<std::wstring> names)
    {
        // names is captured by value because the enumerator runs later, inside the sheet; each
        // candidate it creates shares settingsOpened.
        connections->SetEnumerator(2, [this, names](std::vector<std::unique_ptr<CConnectoid>>& found) {
            for (const std::wstring& name : names)
                found.push_back(std::make_unique<OfferedConnectoid>(name, settingsOpened));
        });
    }

    // The connection sheet run by the engine, driven by driver(sheet, page).
    bool RunConnectionSheet(const std::function<void(DWORD, HWND, HWND)>& driver)
    {
        bool confirmed = false;
        // The engine's sheet runs on the UI thread. The driver thread waits for the sheet and its
        // list page before the test's driver gets control, and an ASSERT failure here ends only
        // this lambda.
        RunWhileModal([&] { confirmed = engine.SetupConnections(); },
                      [&](DWORD thread) {
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                          ASSERT_TRUE(sheet);
                          const HWND page = WaitForPage(sheet, IDC_CONNECTION_LIST);
                          ASSERT_TRUE(page);
                          driver(thread, sheet, page);
                      });
        return confirmed;
    }

    // The adapter's sheet through the connection sheets, driven by
    // driver(thread, sheet).
    bool RunAdapterSheet(CAdapterConnectoid& adapter, const std::function<void(DWORD, HWND)>& driver)
    {
        CConnectionSheets sheets(engine);
        // Stays empty if EditConnection never returned, which the EXPECT reports; a missing value
        // counts as not confirmed.
        std::optional<bool> confirmed;
        RunWhileModal([&] { confirmed = sheets.EditConnection(adapter, nullptr); },
                      [&](DWORD thread) {
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                          ASSERT_TRUE(sheet);
                          ASSERT_TRUE(WaitForPage(sheet, IDC_GATEWAY_LIST));
                          driver(thread, sheet);
                      });
        EXPECT_TRUE(confirmed.has_value());
        return confirmed.value_or(false);
    }

    static HWND ShowOptions(HWND sheet)
    {
        // Page 1 is the Options page; finding its number field shows the page has been created.
        PropSheet_SetCurSel(sheet, nullptr, 1);
        return WaitForPage(sheet, IDC_OPTIONS_NUMBER);
    }

    // Declared first so the sandbox exists before the engine is built and outlives it, since
    // members are destroyed in reverse order.
    CRegistrySandbox registry{L"QuorvexConnTest"};
    CQuorvex engine;
    // Built after engine, which it takes.
    MainWindow window{engine};
    CConnections* connections = nullptr;
    std::atomic<int> settingsOpened{0};
};

TEST_F(ConnectionSheetsTest, ConnectionSheetRefusesNoTickedConnectionThenWatchesAndSavesTheTickedOnes)
{
    // LAN is watched and present, Old modem is watched but absent, and WLAN is only offered; the
    // offered LAN appears once, as the watched row.
    Watch<TestConnectoid>(L"LAN");
    Watch<AbsentConnectoid>(L"Old modem");
    Offer({L"LAN", L"WLAN"});

    std::wstring refusal;
    std::vector<std::wstring> rows;
    std::vector<int> ticks;
    int titleTick = -1;
    const bool confirmed = RunConnectionSheet([&](DWORD thread, HWND sheet, HWND page) {
        const HWND list = GetDlgItem(page, IDC_CONNECTION_LIST);
        for (const auto& row : ListRows(list)) {
            rows.push_back(row[0]);
            ticks.push_back(Checked(list, static_cast<int>(rows.size()) - 1));
        }
        // The absent connection can be removed, a present one cannot; the
        // title row offers neither.
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_REMOVE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_CONFIGURE)));
        // Ticking the title row is undone: its box reads 0 afterwards.
        ListView_SetCheckState(list, 0, TRUE);
        titleTick = Checked(list, 0);
        ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_REMOVE)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_CONFIGURE)));
        ListView_SetItemState(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_REMOVE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_CONFIGURE)));
        EXPECT_TRUE(SaveScreenshot(L"ConnectionSheet"));

        // Only the absent connection ticked: refused, the list in front.
        ListView_SetCheckState(list, 1, FALSE);
        PressSheetButton(sheet, PSBTN_OK);
        refusal = AnswerMessageBox(thread);
        // The focus comes back once the message box has gone.
        const auto focused = [&]() -> HWND {
            // Focus is kept per thread, so the UI thread's focus is read from this thread through
            // GetGUIThreadInfo.
            GUITHREADINFO focus{};
            focus.cbSize = sizeof focus;
            GetGUIThreadInfo(thread, &focus);
            return focus.hwndFocus;
        };
        EXPECT_EQ(WaitForWindow([&]() -> HWND { return focused() == list ? list : nullptr; }), list)
            << "the focus is on " << focused();

        // The absent one removed, the new one ticked.
        ListView_SetItemState(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Old modem, row 3, is removed once its confirmation is answered Yes, leaving three rows.
        PostClick(page, IDC_CONNECTION_REMOVE);
        const HWND confirm = MessageBoxOf(thread, sheet);
        ASSERT_TRUE(confirm);
        PostMessageW(confirm, WM_COMMAND, IDYES, 0);
        WaitForWindow([&] { return ListView_GetItemCount(list) == 3 ? list : nullptr; });
        // Ticking WLAN, row 2, opens its settings once through EditProperties.
        ListView_SetCheckState(list, 2, TRUE);
        // A new connection shows its settings as soon as it is ticked.
        WaitForWindow([&] { return settingsOpened > 0 ? list : nullptr; });
        PressSheetButton(sheet, PSBTN_OK);
    });

    // The title row comes first, then the present connections, then the absent one.
    EXPECT_EQ(rows, (std::vector<std::wstring>{Text(IDS_GROUP_ADAPTERS), L"LAN", L"WLAN", L"Old modem"}));
    // The title row has no box (0), the watched rows are ticked (2) and the offered WLAN is not
    // (1).
    EXPECT_EQ(ticks, (std::vector<int>{0, 2, 1, 2}));
    EXPECT_EQ(titleTick, 0);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(refusal, Text(IDS_TICK_CONNECTION));
    EXPECT_TRUE(confirmed);
    // After OK only WLAN is watched, because LAN was unticked and Old modem removed. The
    // candidates are dropped, and WLAN is saved as the only key below Connections.
    ASSERT_EQ(connections->GetCount(), 1u);
    EXPECT_EQ(connections->GetAt(0)->GetName(), L"WLAN");
    EXPECT_TRUE(connections->GetCandidates().empty());
    EXPECT_EQ(CRegistry::ReadString(L"Connections\\1", L"Name", L""), L"WLAN");
    EXPECT_FALSE(CRegistry::SubKeyExists(L"Connections", L"2"));
}

TEST_F(ConnectionSheetsTest, CancelledConnectionSheetKeepsTheWatchedConnections)
{
    Watch<TestConnectoid>(L"LAN");
    Offer({L"LAN", L"WLAN"});
    const bool confirmed = RunConnectionSheet([&](DWORD, HWND sheet, HWND page) {
        const HWND list = GetDlgItem(page, IDC_CONNECTION_LIST);
        // LAN is unticked and WLAN ticked, then Cancel: both the set and the registry stay as they
        // were.
        ListView_SetCheckState(list, 1, FALSE);
        ListView_SetCheckState(list, 2, TRUE);
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_FALSE(confirmed);
    ASSERT_EQ(connections->GetCount(), 1u);
    EXPECT_EQ(connections->GetAt(0)->GetName(), L"LAN");
    EXPECT_TRUE(connections->GetCandidates().empty());
    EXPECT_EQ(CRegistry::ReadString(L"Connections\\1", L"Name", L""), L"");
}

// Runs every sheet on one adapter with the id above and a MAC address. This RunAdapterSheet hides
// the base version, which the German test calls with its own adapter.
class AdapterSheetTest : public ConnectionSheetsTest {
protected:
    bool RunAdapterSheet(const std::function<void(DWORD, HWND)>& driver)
    {
        return ConnectionSheetsTest::RunAdapterSheet(adapter, driver);
    }

    CAdapterConnectoid adapter{kInstanceId, L"02-00-4C-4F-4F-50", 0};
};

TEST_F(AdapterSheetTest, IntervalBelowTenMinutesIsRaisedWhileTheWebDetectionIsUsed)
{
    // Checking is on at 3600 s, which the options page shows as 1 with unit row 2.
    adapter.SetCheck(true, 3600);
    std::wstring warning;
    std::wstring numberAfter;
    LRESULT unitAfter = -1;
    std::vector<std::vector<std::wstring>> gatewayRows;
    const bool confirmed = RunAdapterSheet([&](DWORD thread, HWND sheet) {
        const HWND general = CurrentPage(sheet);
        gatewayRows = ListRows(GetDlgItem(general, IDC_GATEWAY_LIST));
        // Without a row there is nothing to edit or remove.
        for (int id : {IDC_GATEWAY_ADD, IDC_GATEWAY_TEST})
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, id))) << id;
        for (int id : {IDC_GATEWAY_EDIT, IDC_GATEWAY_REMOVE})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, id))) << id;
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-General"));

        const HWND options = ShowOptions(sheet);
        ASSERT_TRUE(options);
        EXPECT_EQ(ControlText(options, IDC_OPTIONS_NUMBER), L"1");   // 3600 s shown as 1 hour
        EXPECT_EQ(SendDlgItemMessageW(options, IDC_OPTIONS_UNIT, CB_GETCURSEL, 0, 0), 2);
        // Sets 5 with unit row 1, that is 300 s, below the 600 s allowed while a remote server is
        // polled; this adapter has no gateways.
        SetControlText(options, IDC_OPTIONS_NUMBER, L"5");
        SendDlgItemMessageW(options, IDC_OPTIONS_UNIT, CB_SETCURSEL, 1, 0);
        SetCheck(options, IDC_OPTIONS_EXCLUDE, true);
        // The leading blank and dot and the trailing dot and blank are cut when the list is saved.
        SetControlText(options, IDC_OPTIONS_EXCLUDES, L" .81.2.3.*; 82.1.1.1-82.1.1.9. ");
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-Options"));

        // The first OK is refused with the warning and the field is raised to 10 minutes; the
        // second OK then saves.
        PressSheetButton(sheet, PSBTN_OK);
        warning = AnswerMessageBox(thread, L"AdapterSheet-IntervalWarning");
        numberAfter = ControlText(options, IDC_OPTIONS_NUMBER);
        unitAfter = SendDlgItemMessageW(options, IDC_OPTIONS_UNIT, CB_GETCURSEL, 0, 0);
        PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_TRUE(gatewayRows.empty());
    // The warning names the minimum, 10.
    EXPECT_EQ(warning, FormatText(Text(IDS_INTERVAL_TOO_SHORT).c_str(), 10));
    EXPECT_EQ(numberAfter, L"10");
    EXPECT_EQ(unitAfter, 1);
    EXPECT_TRUE(confirmed);
    // The 10 minutes are saved as 600 s.
    EXPECT_EQ(adapter.GetCheckDelay(), 600u);
    EXPECT_TRUE(adapter.IsCheckingChanges());
    EXPECT_EQ(adapter.GetExclusions(), L"81.2.3.*; 82.1.1.1-82.1.1.9");
}

TEST_F(AdapterSheetTest, WithOnlyLocalGatewaysAShortIntervalIsKept)
{
    // A single adapter gateway, listed as localhost and ticked.
    adapter.GetGateways().Add(std::make_unique<CAdapterGateway>(&adapter));
    std::vector<std::vector<std::wstring>> gatewayRows;
    int enabledTick = 0;
    EXPECT_TRUE(RunAdapterSheet([&](DWORD, HWND sheet) {
        const HWND list = GetDlgItem(CurrentPage(sheet), IDC_GATEWAY_LIST);
        gatewayRows = ListRows(list);
        enabledTick = static_cast<int>(ListView_GetItemState(list, 0, LVIS_STATEIMAGEMASK) >> 12);
        const HWND options = ShowOptions(sheet);
        ASSERT_TRUE(options);
        // 1 minute is kept because the only gateway is local: there is no warning and 60 s is
        // saved.
        SetControlText(options, IDC_OPTIONS_NUMBER, L"1");
        SendDlgItemMessageW(options, IDC_OPTIONS_UNIT, CB_SETCURSEL, 1, 0);
        PressSheetButton(sheet, PSBTN_OK);
    }));
    ASSERT_EQ(gatewayRows.size(), 1u);
    EXPECT_EQ(gatewayRows[0][0], L"localhost");
    EXPECT_EQ(enabledTick, 2);
    EXPECT_EQ(adapter.GetCheckDelay(), 60u);
}

TEST_F(AdapterSheetTest, CancelKeepsTheSettingsAndUntickingExclusionsClearsThem)
{
    // Checking is on at 900 s, with one exclusion.
    adapter.SetCheck(true, 900);
    adapter.SetExclusions(L"81.2.3.*");
    std::wstring clearedField;
    const bool cancelled = !RunAdapterSheet([&](DWORD, HWND sheet) {
        const HWND options = ShowOptions(sheet);
        ASSERT_TRUE(options);
        EXPECT_EQ(ControlText(options, IDC_OPTIONS_EXCLUDES), L"81.2.3.*");
        // Unticking the exclusions empties and disables their field at once.
        SetCheck(options, IDC_OPTIONS_EXCLUDE, false);
        clearedField = ControlText(options, IDC_OPTIONS_EXCLUDES);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(options, IDC_OPTIONS_EXCLUDES)));
        SetCheck(options, IDC_OPTIONS_CHECK, false);
        SetCheck(options, IDC_OPTIONS_PRIVATE, true);
        // Cancel drops the emptied field, the unticked checking and the ticked private option.
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(clearedField, L"");
    EXPECT_EQ(adapter.GetExclusions(), L"81.2.3.*");
    EXPECT_TRUE(adapter.IsCheckingChanges());
    EXPECT_FALSE(adapter.IsAcceptingPrivate());
    EXPECT_EQ(adapter.GetCheckDelay(), 900u);

    // Unticked and confirmed, the list is gone.
    EXPECT_TRUE(RunAdapterSheet([&](DWORD, HWND sheet) {
        const HWND options = ShowOptions(sheet);
        ASSERT_TRUE(options);
        // OK with the exclusions unticked saves an empty list, while the delay stays at 900 s.
        SetCheck(options, IDC_OPTIONS_EXCLUDE, false);
        PressSheetButton(sheet, PSBTN_OK);
    }));
    EXPECT_EQ(adapter.GetExclusions(), L"");
    EXPECT_EQ(adapter.GetCheckDelay(), 900u);
}

TEST_F(AdapterSheetTest, SystemDependentButtonsTellWhenTheSystemCannotDoIt)
{
    // Under Wine there is neither a Network Connections folder nor a
    // connection manager to restart the adapter with.
    std::wstring configure;
    std::wstring mac;
    bool macEnabled = false;
    // The confirmed result is ignored; only the messages are checked.
    RunAdapterSheet([&](DWORD thread, HWND sheet) {
        const HWND general = CurrentPage(sheet);
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(general, IDC_ADAPTER_CONFIGURE)));
        // The configure button is enabled, and its click ends in the message box compared with
        // IDS_SYSTEM_PROPERTIES_FAILED below.
        PostClick(general, IDC_ADAPTER_CONFIGURE);
        configure = AnswerMessageBox(thread);

        macEnabled = IsWindowEnabled(GetDlgItem(general, IDC_ADAPTER_MAC));
        // Without the MAC button the sheet is cancelled and mac stays empty, which the last check
        // expects.
        if (!macEnabled) {
            PressSheetButton(sheet, PSBTN_CANCEL);
            return;
        }
        PostClick(general, IDC_ADAPTER_MAC);
        // The MAC dialog is the thread's dialog other than the sheet.
        const HWND dialog = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770", sheet); });
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ControlText(dialog, IDC_MAC_CURRENT), L"02-00-4C-4F-4F-50");
        // The new address is valid, so the expected IDS_MAC_CHANGE_FAILED comes from applying it,
        // not from its form.
        SetControlText(dialog, IDC_MAC_NEW, L"02-00-4C-4F-4F-51");
        PostClick(dialog, IDOK);
        mac = AnswerMessageBox(thread);
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(configure, Text(IDS_SYSTEM_PROPERTIES_FAILED));
    // The MAC changer is for administrators only.
    EXPECT_EQ(macEnabled, IsUserAdmin());
    EXPECT_EQ(mac, macEnabled ? Text(IDS_MAC_CHANGE_FAILED) : std::wstring());
}

// Each test writes a preset file named with the process id into the temp folder and deletes it
// afterwards.
class MacAddressDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + L"qx-mac-" + std::to_wstring(GetCurrentProcessId()) + L".cfg";
        // UTF-16 with its byte order mark, as the file ships.
        const std::wstring text =
            L"\xFEFF; presets\r\n 02-00-4C-4F-4F-50 \r\n00:0C:29:AA:BB:CC\r\nnot an address\r\n\r\n02004C4F4F51\r\n";
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // WriteFile takes a size in bytes, hence the factor sizeof(wchar_t).
        WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }
    void TearDown() override { DeleteFileW(path.c_str()); }

    std::wstring path;
};

TEST_F(MacAddressDlgTest, OffersThePresetsAndReturnsOnlyAValidAddress)
{
    CMacAddressDlg dialog(L"02-00-4C-4F-4F-50", path);
    INT_PTR result = 0;
    std::vector<std::wstring> offered;
    std::wstring refusal;
    RunWhileModal([&] { result = dialog.DoModal(nullptr); },
                  [&](DWORD thread) {
                      const HWND window = WaitForWindow([&] { return dialog.GetHwnd(); });
                      ASSERT_TRUE(window);
                      const HWND combo = GetDlgItem(window, IDC_MAC_NEW);
                      const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                      for (int i = 0; i < count; ++i) {
                          wchar_t text[64] = L"";
                          SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                          offered.push_back(text);
                      }
                      // Row 1 is chosen only for the screenshot; the text is replaced below.
                      SendMessageW(combo, CB_SETCURSEL, 1, 0);
                      EXPECT_TRUE(SaveScreenshot(L"MacAddressDlg"));
                      // Five pairs are refused with IDS_MAC_INVALID, and the dialog stays open.
                      SetControlText(window, IDC_MAC_NEW, L"02-00-4C-4F-4F");
                      PostClick(window, IDOK);
                      refusal = AnswerMessageBox(thread);
                      // Lower case with colons is accepted, and GetAddress returns it normalized.
                      SetControlText(window, IDC_MAC_NEW, L"00:0c:29:aa:bb:cd");
                      PostClick(window, IDOK);
                  });
    // Only lines that are addresses are offered, trimmed but otherwise as written.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"02-00-4C-4F-4F-50", L"00:0C:29:AA:BB:CC", L"02004C4F4F51"}));
    EXPECT_EQ(refusal, Text(IDS_MAC_INVALID));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetAddress(), L"000C29AABBCD");
}

TEST(MacAddressPresets, AMissingFileOffersNothing)
{
    EXPECT_TRUE(CMacAddressDlg::ReadPresets(L"C:\\no such folder\\mac.cfg").empty());
}

// The item's binding has a VPN pattern as primary, a connection no longer watched as secondary, a
// bound value and switch mode 1, set against a watched LAN and an absent Old modem.
class BindingPageTest : public ConnectionSheetsTest {
protected:
    void SetUp() override
    {
        ConnectionSheetsTest::SetUp();
        Watch<TestConnectoid>(L"LAN");
        Watch<AbsentConnectoid>(L"Old modem");
        item.GetBinding().pattern1 = L"*VPN";
        item.GetBinding().pattern2 = L"Gone";
        item.GetBinding().bound1 = L"VPN 1";
        item.GetBinding().switchMode = 1;
    }

    // The page in a sheet of its own, driven by driver(page, sheet); the
    // page takes the given connections, or finds the item's engine's.
    INT_PTR RunPage(const std::function<void(HWND, HWND)>& driver, CData* edited = nullptr)
    {
        // With an item of its own, the page gets no connection set and must find the engine's set
        // through the item.
        CBindingPage page(edited ? *edited : item, edited ? nullptr : connections);
        CQxPropertySheet sheet(IDS_SETUP_CAPTION);
        sheet.AddPage(page);
        INT_PTR result = 0;
        RunWhileModal([&] { result = sheet.DoModal(nullptr); },
                      [&](DWORD) {
                          const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                          ASSERT_TRUE(window);
                          const HWND shown = WaitForPage(window, IDC_BINDING_PRIMARY);
                          ASSERT_TRUE(shown);
                          driver(shown, window);
                      });
        return result;
    }

    // The binding combos are ComboBoxEx controls, so their texts are read through CBEM_GETITEMW
    // into 128-character buffers.
    static std::vector<std::wstring> Rows(HWND page, int id)
    {
        std::vector<std::wstring> rows;
        const HWND combo = GetDlgItem(page, id);
        const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = L"";
            COMBOBOXEXITEMW row{};
            row.mask = CBEIF_TEXT;
            row.iItem = i;
            row.pszText = text;
            row.cchTextMax = 128;
            SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
            rows.push_back(text);
        }
        return rows;
    }

    static LRESULT Chosen(HWND page, int id) { return SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0); }

    // An item with no parent, so it reaches no engine; the fixture's connections are passed to the
    // page instead.
    tree_test::ScriptedData item{nullptr, L"host"};
};

TEST_F(BindingPageTest, ShowsTheStoredChoicesAndStoresNewOnesOnOk)
{
    std::vector<std::wstring> primaryRows;
    std::vector<std::wstring> secondaryRows;
    LRESULT primary = -1, secondary = -1, mode = -1;
    BOOL propertiesForLan = FALSE;
    const INT_PTR result = RunPage([&](HWND page, HWND sheet) {
        primaryRows = Rows(page, IDC_BINDING_PRIMARY);
        secondaryRows = Rows(page, IDC_BINDING_SECONDARY);
        primary = Chosen(page, IDC_BINDING_PRIMARY);
        secondary = Chosen(page, IDC_BINDING_SECONDARY);
        mode = Chosen(page, IDC_BINDING_SWITCH);
        // The button is disabled for the fixed choice shown at first.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_BINDING_PROPERTIES)));
        EXPECT_TRUE(SaveScreenshot(L"BindingPage"));

        SendDlgItemMessageW(page, IDC_BINDING_PRIMARY, CB_SETCURSEL, 3, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent here for the page to
        // react to LAN, row 3.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_BINDING_PRIMARY, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_BINDING_PRIMARY)));
        propertiesForLan = IsWindowEnabled(GetDlgItem(page, IDC_BINDING_PROPERTIES));
        // These two choices are only read on OK, so they need no notification.
        SendDlgItemMessageW(page, IDC_BINDING_SECONDARY, CB_SETCURSEL, 4, 0);
        SendDlgItemMessageW(page, IDC_BINDING_SWITCH, CB_SETCURSEL, 2, 0);
        PressSheetButton(sheet, PSBTN_OK);
    });
    const std::vector<std::wstring> choices = {L"Any available connection", L"Any available VPN connection",
                                               L"Any available connection but VPN", L"LAN", L"Old modem"};
    EXPECT_EQ(primaryRows, choices);
    std::vector<std::wstring> withGone = choices;
    withGone.push_back(L"Gone");   // no longer watched, but still the item's choice
    EXPECT_EQ(secondaryRows, withGone);
    // "*VPN" shows as row 1, and Gone as row 5, after the five shared rows.
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(secondary, 5);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(propertiesForLan);

    EXPECT_EQ(result, IDOK);
    const auto& binding = item.GetBinding();
    // LAN and Old modem are saved by name, with switch mode 2.
    EXPECT_EQ(binding.pattern1, L"LAN");
    EXPECT_EQ(binding.pattern2, L"Old modem");
    EXPECT_EQ(binding.switchMode, 2);
    EXPECT_EQ(binding.bound1, L"");   // no longer held by the old choice
}

TEST_F(BindingPageTest, CancelAndAnUntouchedOkKeepTheBinding)
{
    // Cancel discards the changed choices.
    EXPECT_EQ(RunPage([&](HWND page, HWND sheet) {
                  SendDlgItemMessageW(page, IDC_BINDING_PRIMARY, CB_SETCURSEL, 0, 0);
                  SendDlgItemMessageW(page, IDC_BINDING_SWITCH, CB_SETCURSEL, 0, 0);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              }),
              IDCANCEL);
    // An untouched OK keeps the stored values exactly, the upper-case "*VPN" and bound1 included.
    EXPECT_EQ(RunPage([&](HWND, HWND sheet) { PressSheetButton(sheet, PSBTN_OK); }), IDOK);
    const auto& binding = item.GetBinding();
    EXPECT_EQ(binding.pattern1, L"*VPN");
    EXPECT_EQ(binding.pattern2, L"Gone");
    EXPECT_EQ(binding.switchMode, 1);
    EXPECT_EQ(binding.bound1, L"VPN 1");
}

TEST_F(BindingPageTest, AnItemOfTheEngineIsOfferedTheEnginesConnections)
{
    // LoadProfile gives the engine a current identity to hold the item.
    engine.LoadProfile();
    ASSERT_TRUE(engine.GetCurrentIdentity());
    CItem* list = engine.GetCurrentIdentity()->GetList(1);
    CItem* account = list->AppendChild(std::make_unique<tree_test::TestAccount>(list, L"ns1"));
    // host sits below an account in the identity's list 1, which is how the page reaches the
    // engine.
    CData* host = static_cast<CData*>(account->AppendChild(std::make_unique<tree_test::ScriptedData>(account, L"h")));
    std::vector<std::wstring> rows;
    RunPage(
        [&](HWND page, HWND sheet) {
            rows = Rows(page, IDC_BINDING_PRIMARY);
            PressSheetButton(sheet, PSBTN_CANCEL);
        },
        host);
    // The engine's watched LAN and Old modem follow the three fixed rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], L"LAN");
    EXPECT_EQ(rows[4], L"Old modem");
}

TEST_F(BindingPageTest, GermanWindows)
{
    // Every page and dialog of the connections in German, photographed.
    CGermanResources german;
    // The German resources stay loaded while german lives, covering every window below.
    ASSERT_TRUE(german.IsLoaded());

    std::wstring label;
    RunPage([&](HWND page, HWND sheet) {
        label = ControlText(page, IDC_BINDING_PRIMARY_LABEL);
        EXPECT_TRUE(SaveScreenshot(L"BindingPage-de"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(label, L"&Prim\u00e4re Verbindung:");

    Offer({L"LAN", L"WLAN"});
    RunConnectionSheet([&](DWORD, HWND sheet, HWND page) {
        label = ControlText(page, IDC_CONNECTION_LABEL);
        EXPECT_TRUE(SaveScreenshot(L"ConnectionSheet-de"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(label, L"&Die ausgew\u00e4hlten Verbindungen \u00fcberwachen:");

    CAdapterConnectoid adapter{kInstanceId, L"02-00-4C-4F-4F-50", 0};
    RunAdapterSheet(adapter, [&](DWORD thread, HWND sheet) {
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-General-de"));
        const HWND options = ShowOptions(sheet);
        ASSERT_TRUE(options);
        SetControlText(options, IDC_OPTIONS_NUMBER, L"5");
        SendDlgItemMessageW(options, IDC_OPTIONS_UNIT, CB_SETCURSEL, 1, 0);
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-Options-de"));
        PressSheetButton(sheet, PSBTN_OK);
        // The same interval warning as in the English test, after 5 minutes were entered.
        label = AnswerMessageBox(thread, L"AdapterSheet-IntervalWarning-de");
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // The expected text is built from the loaded resources, so it is German, which "Minuten"
    // confirms.
    EXPECT_EQ(label, FormatText(Text(IDS_INTERVAL_TOO_SHORT).c_str(), 10));
    EXPECT_NE(label.find(L"Minuten"), std::wstring::npos);

    // The preset path is empty.
    CMacAddressDlg dialog(L"02-00-4C-4F-4F-50", L"");
    RunWhileModal([&] { dialog.DoModal(nullptr); },
                  [&](DWORD) {
                      const HWND window = WaitForWindow([&] { return dialog.GetHwnd(); });
                      ASSERT_TRUE(window);
                      label = ControlText(window, IDC_MAC_NEW_LABEL);
                      EXPECT_TRUE(SaveScreenshot(L"MacAddressDlg-de"));
                      // Cancelled by posting IDCANCEL directly.
                      PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                  });
    EXPECT_EQ(label, L"&Neue Adresse:");
}

}  // namespace
