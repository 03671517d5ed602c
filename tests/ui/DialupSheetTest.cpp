// The dial-up connection's property sheet driven as the user would, through
// the connection sheets (as the Connections page's "Configure" opens it):
// durations shown in their largest unit and read back, the redial limit,
// the daily schedule list, the system's entry editor, OK and Cancel. Both
// pages are photographed in English and German.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/Quorvex.h"
#include "core/QxTimer.h"
#include "detection/AolConnectoid.h"
#include "detection/Connections.h"
#include "detection/DialupConnectoid.h"
#include "detection/DialupRules.h"
#include "detection/SimulatedDialupApi.h"
#include "tests/app/EngineServices.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/ConnectionSheets.h"
#include "ui/ItemSheets.h"
#include "ui/QxSetupWindows.h"
#include "ui/UiResources.h"
#include "util/Resources.h"

using namespace ui_driver;

namespace {

// The simulated remote access whose entry editor "changes" the device.
class EditableDialupApi : public CSimulatedDialupApi {
public:
    // The counter is held by reference, so whatever owns it must outlive this object; the fixture
    // passes its own edits member and removes the API in TearDown.
    EditableDialupApi(std::wstring key, int& edits) : CSimulatedDialupApi(std::move(key)), m_edits(edits) {}
    // Counts every call and writes the new device under the same Entries subkey that SetDevice
    // uses, so a page that rereads the device after the editor returns shows "ISDN adapter". It
    // reports success whatever the entry is.
    bool EditEntry(HWND, const std::wstring& entry) override
    {
        ++m_edits;
        const std::wstring device = L"ISDN adapter";
        // The byte count includes the terminating null: "ISDN adapter" is 12 characters, so 13
        // wide characters or 26 bytes are written.
        RegSetKeyValueW(HKEY_CURRENT_USER, (GetKey() + L"\\Entries\\" + entry).c_str(), L"DeviceName", REG_SZ,
                        device.c_str(), static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t)));
        return true;
    }

private:
    int& m_edits;
};

// Packs hour, minute and kind into the integer form that SetSchedule takes and GetSchedule
// returns, so tests can compare schedules as plain vectors; Entry(20, 0, false) is a disconnect at
// 20:00.
std::uint32_t Entry(int hour, int minute, bool connect)
{
    return dialup_rules::Encode({hour, minute, connect});
}

// The time of day as the user's locale writes it without seconds.
std::wstring LocaleTime(int hour, int minute)
{
    // Today's date fills the day fields so the structure is a valid time; only hour and minute are
    // replaced and seconds cleared. If formatting fails the text stays empty, and the comparison
    // fails instead of crashing.
    SYSTEMTIME time{};
    GetLocalTime(&time);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = 0;
    wchar_t text[64] = L"";
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 64);
    return text;
}

// Posting instead of sending returns at once. When the button opens a modal sheet, the driving
// code can then go on to find that sheet, where a sent message would block until it closed.
void PostClick(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The page's zero-based combo index, or CB_ERR (-1) when nothing is selected.
LRESULT Selection(HWND page, int id)
{
    return SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
}

// Picks a unit as the user would (the page hears of the change).
void ChooseUnit(HWND page, int id, int unit)
{
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand to run the page's
    // handler. The tests' expectations show the duration units as 0 seconds, 1 minutes, 2 hours, 3
    // days.
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(unit), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// Adds a schedule entry as the user would: kind, time, "Add".
void AddScheduleEntry(HWND page, int hour, int minute, bool connect)
{
    // Kind index 0 is connect and 1 is disconnect; the schedule test reads 1 back for the 20:00
    // disconnect entry.
    ChooseUnit(page, IDC_SCHEDULE_KIND, connect ? 0 : 1);
    SYSTEMTIME time{};
    GetLocalTime(&time);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = 0;
    // GDT_VALID marks the time as set. The date part comes from today, as in LocaleTime; the
    // schedule compares only hour and minute.
    SendDlgItemMessageW(page, IDC_SCHEDULE_TIME, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    Click(page, IDC_SCHEDULE_ADD);
}

// Fields the picker leaves unset stay zero; callers check only wHour and wMinute.
SYSTEMTIME PickedTime(HWND page)
{
    SYSTEMTIME time{};
    SendDlgItemMessageW(page, IDC_SCHEDULE_TIME, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time;
}

// Each header is read into a 64-character buffer, so a longer title would come back cut short.
std::vector<std::wstring> ColumnTitles(HWND list)
{
    std::vector<std::wstring> titles;
    for (int column = 0; column < ListColumnCount(list); ++column) {
        wchar_t text[64] = L"";
        LVCOLUMNW head{};
        head.mask = LVCF_TEXT;
        head.pszText = text;
        head.cchTextMax = 64;
        // On failure the buffer stays empty and an empty title is recorded for that column.
        ListView_GetColumn(list, column, &head);
        titles.push_back(text);
    }
    return titles;
}

// Index -1 clears the selection on every row first, so exactly one row ends up selected and
// focused, as after a user's click.
void SelectRow(HWND list, int row)
{
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

class DialupSheetTest : public testing::Test {
protected:
    // Order matters: stale keys from an earlier run are removed and Office's device is written
    // before the simulated API and any connectoid exist. Initialize runs only after every service
    // has been handed to the engine.
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        SetDevice(L"Modem 1");
        // The API writes into the fixture's edits counter, which later tests read to see whether
        // the entry editor ran.
        CDialupApi::SetForTest(std::make_unique<EditableDialupApi>(m_key, edits));
        auto set = std::make_unique<CConnections>(engine.GetCycle());
        // The raw pointer is taken before ownership moves to the engine and stays usable until
        // TearDown hands the engine nullptr.
        connections = set.get();
        connections->SetWindow(window.Get());
        // The connections open their sheets through the item sheets, as in the program.
        auto sheets = std::make_unique<CItemSheets>(engine);
        connections->SetWindows(sheets.get());
        engine.SetConnections(std::move(set));
        engine.SetItemWindows(std::move(sheets));
        engine.SetSetupWindows(std::make_unique<CQxSetupWindows>(engine));
        ASSERT_TRUE(engine.Initialize());
        // Set after Initialize so nothing during start-up sees the value the tests need.
        engine.GetOptions().autoDetectConnection = 0;
    }
    // Connections are released while the simulated API is still installed, then the API is removed
    // and the per-process registry key deleted.
    void TearDown() override
    {
        engine.SetConnections(nullptr);
        CDialupApi::SetForTest(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
    }

    // Only the "Office" entry gets a device; "Gone" never has a key, which the unavailable-device
    // test relies on.
    void SetDevice(const std::wstring& device)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, (m_key + L"\\Entries\\Office").c_str(), L"DeviceName", REG_SZ,
                        device.c_str(), static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t)));
    }

    // Builds a connectoid of Kind, attaches it, expects Create to succeed and hands ownership to
    // the connections. The returned pointer stays valid for as long as they hold it.
    template <class Kind = CDialupConnectoid, class... Arguments>
    Kind* Watch(Arguments&&... arguments)
    {
        // With no template argument the kind is CDialupConnectoid; the AOL test passes
        // CAOLConnectoid with no arguments.
        auto connection = std::make_unique<Kind>(std::forward<Arguments>(arguments)...);
        Kind* watched = connection.get();
        connection->Attach(connections);
        EXPECT_TRUE(connection->Create());
        connections->Add(std::move(connection));
        return watched;
    }

    // The sheet as the Connections page's "Configure" opens it, driven by
    // driver(thread, sheet, general page).
    bool RunSheet(CConnectoid& connection, const std::function<void(DWORD, HWND, HWND)>& driver)
    {
        CConnectionSheets sheets(engine);
        std::optional<bool> confirmed;
        RunWhileModal([&] { confirmed = sheets.EditConnection(connection, nullptr); },
                      [&](DWORD thread) {
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                          // ASSERT here only leaves the lambda. The driver is then skipped and the
                          // sheet is never closed by this code.
                          ASSERT_TRUE(sheet);
                          const HWND general = WaitForPage(sheet, IDC_DIALUP_DEVICE);
                          ASSERT_TRUE(general);
                          driver(thread, sheet, general);
                      });
        // confirmed stays empty if EditConnection never returned, and the false fallback makes
        // callers' EXPECT_TRUE fail as well.
        EXPECT_TRUE(confirmed.has_value());
        return confirmed.value_or(false);
    }

    static HWND ShowSchedule(HWND sheet)
    {
        // Page index 1 is the schedule page. The wait returns once a page holding the schedule
        // list exists, or null if it never appears.
        PropSheet_SetCurSel(sheet, nullptr, 1);
        return WaitForPage(sheet, IDC_SCHEDULE_LIST);
    }

    // The process id keeps concurrently running test processes from sharing one simulated registry
    // tree.
    const std::wstring m_key = L"Software\\QuorvexDialupSheetSim" + std::to_wstring(GetCurrentProcessId());
    int edits = 0;
    CRegistrySandbox registry{L"QuorvexDialupSheetTest"};
    CQuorvex engine;
    // Members are built in declaration order, so the engine exists before the window that takes
    // it, and the window is destroyed first.
    MainWindow window{engine};
    CConnections* connections = nullptr;
};

TEST_F(DialupSheetTest, GeneralPageShowsDurationsInTheirLargestUnitAndOkStoresThemInSeconds)
{
    // Office's device was written in SetUp, so the page should show "Modem 1".
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    auto& settings = office->GetSettings();
    settings.checkDrop = true;
    // Traced through the page, 7200 s divides evenly into hours, so the page shows "2" with unit
    // 2. 150 s shows as "2" minutes, with unit 1, because the 30 s remainder is dropped.
    settings.checkDropDelay = 7200;   // 2 hours
    settings.redialDelay = 150;       // 2 minutes, the 30 s dropped
    settings.redialAttempts = 5;
    office->ApplySettings();

    std::wstring caption;
    std::wstring device;
    std::wstring dropNumber, delayNumber, attempts;
    LRESULT dropUnit = -1, delayUnit = -1;
    bool unlimitedShownBefore = true, unlimitedShownAfter = false, attemptsShownAfter = true;
    bool dropNumberEnabledAfter = true;
    const bool confirmed = RunSheet(*office, [&](DWORD, HWND sheet, HWND general) {
        caption = WindowText(sheet);
        device = ControlText(general, IDC_DIALUP_DEVICE);
        dropNumber = ControlText(general, IDC_DIALUP_DROP_NUMBER);
        dropUnit = Selection(general, IDC_DIALUP_DROP_UNIT);
        delayNumber = ControlText(general, IDC_DIALUP_DELAY_NUMBER);
        delayUnit = Selection(general, IDC_DIALUP_DELAY_UNIT);
        attempts = ControlText(general, IDC_DIALUP_ATTEMPTS);
        unlimitedShownBefore = IsWindowVisible(GetDlgItem(general, IDC_DIALUP_UNLIMITED));
        // No Apply button on this sheet.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, 0x3021)));

        SetCheck(general, IDC_DIALUP_ON_LAUNCH, true);
        SetCheck(general, IDC_DIALUP_RECONNECT, true);
        SetControlText(general, IDC_DIALUP_DROP_NUMBER, L"3");
        // Unit 3 is days: "3" days is stored as 3 × 86400 = 259200 seconds, and "45" seconds with
        // unit 0 as 45.
        ChooseUnit(general, IDC_DIALUP_DROP_UNIT, 3);
        SetControlText(general, IDC_DIALUP_DELAY_NUMBER, L"45");
        ChooseUnit(general, IDC_DIALUP_DELAY_UNIT, 0);
        SetControlText(general, IDC_DIALUP_ATTEMPTS, L"7");
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-General"));
        // Unticked, the limit shows "(unlimited)" and keeps its number.
        SetCheck(general, IDC_DIALUP_LIMITED, false);
        unlimitedShownAfter = IsWindowVisible(GetDlgItem(general, IDC_DIALUP_UNLIMITED));
        attemptsShownAfter = IsWindowVisible(GetDlgItem(general, IDC_DIALUP_ATTEMPTS));
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-General-Unlimited"));
        // Without the drop check its interval cannot be set.
        SetCheck(general, IDC_DIALUP_CHECK_DROP, false);
        dropNumberEnabledAfter = IsWindowEnabled(GetDlgItem(general, IDC_DIALUP_DROP_NUMBER));
        // The drop check is ticked again before OK, so checkDrop stays true and the three-day
        // interval is stored.
        SetCheck(general, IDC_DIALUP_CHECK_DROP, true);
        PressSheetButton(sheet, PSBTN_OK);
    });

    EXPECT_EQ(caption, L"Office");
    EXPECT_EQ(device, L"Modem 1");
    EXPECT_EQ(dropNumber, L"2");
    EXPECT_EQ(dropUnit, 2);
    EXPECT_EQ(delayNumber, L"2");
    EXPECT_EQ(delayUnit, 1);
    EXPECT_EQ(attempts, L"5");
    EXPECT_FALSE(unlimitedShownBefore);
    EXPECT_TRUE(unlimitedShownAfter);
    EXPECT_FALSE(attemptsShownAfter);
    EXPECT_FALSE(dropNumberEnabledAfter);

    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(settings.connectOnLaunch);
    EXPECT_TRUE(settings.reconnectDrop);
    EXPECT_TRUE(settings.checkDrop);
    EXPECT_EQ(settings.checkDropDelay, 3u * 86400u);
    EXPECT_EQ(settings.redialDelay, 45u);
    EXPECT_FALSE(settings.redialLimited);
    EXPECT_EQ(settings.redialAttempts, 5u);
    // Applied: the timers run with the new periods.
    EXPECT_EQ(office->GetRedialTimer()->GetPeriod(), 45);
    EXPECT_EQ(office->GetDropTimer()->GetPeriod(), 3 * 86400);
}

TEST_F(DialupSheetTest, NumbersAreKeptInsideTheirRanges)
{
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    struct Case {
        const wchar_t* typed;
        int numberId;
        int unitId;
        int unit;
        // A pointer to member selects which setting the case checks after OK, so one loop covers
        // all four fields.
        unsigned CDialupConnectoid::Settings::*field;
        unsigned expected;
    };
    // Traced cases: 4000 seconds is clamped to 999, an empty number stores 0, 999 days is stored
    // as 86313600 seconds, and 250 attempts is capped at 100. unitId 0 marks the attempts field,
    // which has no unit combo.
    const Case cases[] = {
        {L"4000", IDC_DIALUP_DELAY_NUMBER, IDC_DIALUP_DELAY_UNIT, 0, &CDialupConnectoid::Settings::redialDelay, 999},
        {L"", IDC_DIALUP_DELAY_NUMBER, IDC_DIALUP_DELAY_UNIT, 1, &CDialupConnectoid::Settings::redialDelay, 0},
        {L"999", IDC_DIALUP_DROP_NUMBER, IDC_DIALUP_DROP_UNIT, 3, &CDialupConnectoid::Settings::checkDropDelay,
         999u * 86400u},
        {L"250", IDC_DIALUP_ATTEMPTS, 0, 0, &CDialupConnectoid::Settings::redialAttempts, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before each run because the drop number is disabled while the drop check is off, as
        // the first test shows.
        office->GetSettings().checkDrop = true;
        EXPECT_TRUE(RunSheet(*office, [&](DWORD, HWND sheet, HWND general) {
            SetControlText(general, c.numberId, c.typed);
            if (c.unitId)
                ChooseUnit(general, c.unitId, c.unit);
            PressSheetButton(sheet, PSBTN_OK);
        }));
        EXPECT_EQ(office->GetSettings().*c.field, c.expected);
    }
}

TEST_F(DialupSheetTest, ScheduleListKeepsOneEntryPerTimeSortedAndOkStoresIt)
{
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    // The sheet opens with one 20:00 disconnect, so the list starts non-empty before anything is
    // added.
    office->SetSchedule({Entry(20, 0, false)});

    std::vector<std::vector<std::wstring>> rows;
    std::vector<std::wstring> columns;
    LRESULT shownKind = -1;
    SYSTEMTIME shownTime{};
    bool removeEnabledWithoutSelection = true;
    bool controlsEnabledWhileInactive = true;
    std::vector<std::vector<std::wstring>> rowsAfterRemove;
    const bool confirmed = RunSheet(*office, [&](DWORD, HWND sheet, HWND) {
        const HWND page = ShowSchedule(sheet);
        ASSERT_TRUE(page);
        const HWND list = GetDlgItem(page, IDC_SCHEDULE_LIST);
        // Read before Active is ticked: the page's controls stay disabled while the schedule is
        // inactive.
        controlsEnabledWhileInactive = IsWindowEnabled(GetDlgItem(page, IDC_SCHEDULE_ADD));
        SetCheck(page, IDC_SCHEDULE_ACTIVE, true);
        AddScheduleEntry(page, 8, 0, true);
        AddScheduleEntry(page, 17, 30, false);
        AddScheduleEntry(page, 6, 15, true);
        // The same time again replaces the kind of its entry.
        AddScheduleEntry(page, 8, 0, false);
        rows = ListRows(list);
        columns = ColumnTitles(list);
        // Sorted by time, row 3 is 20:00. Selecting it loads its kind, 1, and its time back into
        // the controls.
        SelectRow(list, 3);
        shownKind = Selection(page, IDC_SCHEDULE_KIND);
        shownTime = PickedTime(page);
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-Schedule"));

        // With no row selected, Remove must be disabled.
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        removeEnabledWithoutSelection = IsWindowEnabled(GetDlgItem(page, IDC_SCHEDULE_REMOVE));
        // Two selected entries go at once.
        ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
        Click(page, IDC_SCHEDULE_REMOVE);
        rowsAfterRemove = ListRows(list);
        PressSheetButton(sheet, PSBTN_OK);
    });

    EXPECT_FALSE(controlsEnabledWhileInactive);
    EXPECT_EQ(columns, (std::vector<std::wstring>{LoadResourceString(IDS_SCHEDULE_CONNECT_AT),
                                                  LoadResourceString(IDS_SCHEDULE_DISCONNECT_AT)}));
    // Connect times fill the first column and disconnect times the second, with the other cell
    // empty, in ascending time order.
    const std::vector<std::vector<std::wstring>> expected{{LocaleTime(6, 15), L""},
                                                          {L"", LocaleTime(8, 0)},
                                                          {L"", LocaleTime(17, 30)},
                                                          {L"", LocaleTime(20, 0)}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(rows[2][1].find(L":00"), rows[2][1].rfind(L":00"));   // no seconds
    EXPECT_EQ(shownKind, 1);
    EXPECT_EQ(shownTime.wHour, 20);
    EXPECT_EQ(shownTime.wMinute, 0);
    EXPECT_FALSE(removeEnabledWithoutSelection);
    EXPECT_EQ(rowsAfterRemove, (std::vector<std::vector<std::wstring>>{expected[1], expected[3]}));

    EXPECT_TRUE(confirmed);
    // Ticking Active and pressing OK with entries stored sets autoConnect and starts the schedule
    // timer.
    EXPECT_TRUE(office->GetSettings().autoConnect);
    EXPECT_EQ(office->GetSchedule(), (std::vector<std::uint32_t>{Entry(8, 0, false), Entry(20, 0, false)}));
    EXPECT_TRUE(office->GetScheduleTimer()->IsActive());
}

TEST_F(DialupSheetTest, ActiveScheduleLeftEmptyIsSwitchedOff)
{
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    EXPECT_TRUE(RunSheet(*office, [&](DWORD, HWND sheet, HWND) {
        const HWND page = ShowSchedule(sheet);
        ASSERT_TRUE(page);
        // Active is ticked with no entries, so OK must store autoConnect false and leave the timer
        // stopped.
        SetCheck(page, IDC_SCHEDULE_ACTIVE, true);
        PressSheetButton(sheet, PSBTN_OK);
    }));
    EXPECT_FALSE(office->GetSettings().autoConnect);
    EXPECT_FALSE(office->GetScheduleTimer()->IsActive());
}

TEST_F(DialupSheetTest, CancelChangesNothing)
{
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    office->SetSchedule({Entry(7, 45, true)});
    office->GetSettings().autoConnect = true;
    office->ApplySettings();
    // A copy taken by value, so it keeps the old values once the sheet has been used.
    const CDialupConnectoid::Settings before = office->GetSettings();

    // Both pages are changed before Cancel, which must leave every setting, autoConnect and the
    // schedule as they were.
    EXPECT_FALSE(RunSheet(*office, [&](DWORD, HWND sheet, HWND general) {
        SetCheck(general, IDC_DIALUP_ON_LAUNCH, true);
        SetCheck(general, IDC_DIALUP_CHECK_DROP, true);
        SetControlText(general, IDC_DIALUP_DELAY_NUMBER, L"9");
        SetCheck(general, IDC_DIALUP_LIMITED, false);
        const HWND page = ShowSchedule(sheet);
        ASSERT_TRUE(page);
        AddScheduleEntry(page, 9, 0, false);
        SetCheck(page, IDC_SCHEDULE_ACTIVE, false);
        PressSheetButton(sheet, PSBTN_CANCEL);
    }));
    const CDialupConnectoid::Settings& after = office->GetSettings();
    EXPECT_EQ(after.connectOnLaunch, before.connectOnLaunch);
    EXPECT_EQ(after.checkDrop, before.checkDrop);
    EXPECT_EQ(after.redialDelay, before.redialDelay);
    EXPECT_EQ(after.redialLimited, before.redialLimited);
    EXPECT_TRUE(after.autoConnect);
    EXPECT_EQ(office->GetSchedule(), (std::vector<std::uint32_t>{Entry(7, 45, true)}));
}

TEST_F(DialupSheetTest, ConfigureOpensTheEntryEditorAndShowsTheNewDevice)
{
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    std::wstring deviceAfter;
    RunSheet(*office, [&](DWORD, HWND sheet, HWND general) {
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(general, IDC_DIALUP_CONFIGURE)));
        // The simulated editor runs once and rewrites the device in the registry; the page must
        // show the new name right after the click.
        Click(general, IDC_DIALUP_CONFIGURE);
        deviceAfter = ControlText(general, IDC_DIALUP_DEVICE);
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(deviceAfter, L"ISDN adapter");
}

TEST_F(DialupSheetTest, WithoutItsEntryTheDeviceIsUnavailableAndCannotBeConfigured)
{
    // "Gone" has no entry in the simulated registry, so the page shows the unavailable text and
    // keeps Configure disabled.
    CDialupConnectoid* gone = Watch(std::wstring(L"Gone"));
    std::wstring device;
    bool configurable = true;
    RunSheet(*gone, [&](DWORD, HWND sheet, HWND general) {
        device = ControlText(general, IDC_DIALUP_DEVICE);
        configurable = IsWindowEnabled(GetDlgItem(general, IDC_DIALUP_CONFIGURE));
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-General-Unavailable"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(device, LoadResourceString(IDS_UNAVAILABLE));
    EXPECT_FALSE(configurable);
    EXPECT_EQ(edits, 0);
}

TEST_F(DialupSheetTest, ProprietaryDialerConnectionUsesTheSameSheet)
{
    // Default-constructed, this kind still opens the same two-page sheet, with its own name as the
    // caption.
    CAOLConnectoid* aol = Watch<CAOLConnectoid>();
    std::wstring caption;
    EXPECT_TRUE(RunSheet(*aol, [&](DWORD, HWND sheet, HWND general) {
        caption = WindowText(sheet);
        SetCheck(general, IDC_DIALUP_RECONNECT, true);
        PressSheetButton(sheet, PSBTN_OK);
    }));
    EXPECT_EQ(caption, aol->GetName());
    EXPECT_TRUE(aol->GetSettings().reconnectDrop);
}

TEST_F(DialupSheetTest, ConnectionsPageConfigureOpensTheSheet)
{
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    std::wstring caption;
    bool configurable = false;
    // Starts from the Connections page itself, so the whole path from the list's Configure button
    // to the stored setting is covered.
    RunWhileModal([&] { engine.SetupConnections(); },
                  [&](DWORD thread) {
                      const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                      ASSERT_TRUE(sheet);
                      const HWND page = WaitForPage(sheet, IDC_CONNECTION_LIST);
                      ASSERT_TRUE(page);
                      const HWND list = GetDlgItem(page, IDC_CONNECTION_LIST);
                      const auto rows = ListRows(list);
                      int row = 0;
                      // Finds the first row whose first column reads "Office"; ASSERT_LT stops the
                      // driver if no row matches.
                      while (row < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(row)][0] != L"Office")
                          ++row;
                      ASSERT_LT(row, static_cast<int>(rows.size()));
                      SelectRow(list, row);
                      configurable = IsWindowEnabled(GetDlgItem(page, IDC_CONNECTION_CONFIGURE));
                      // Posted because the click opens the dial-up sheet modally. A sent click
                      // would not return until that sheet closed, so the driver could never reach
                      // it.
                      PostClick(page, IDC_CONNECTION_CONFIGURE);
                      const HWND dialup = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770", sheet); });
                      ASSERT_TRUE(dialup);
                      ASSERT_TRUE(WaitForPage(dialup, IDC_DIALUP_DEVICE));
                      caption = WindowText(dialup);
                      SetCheck(CurrentPage(dialup), IDC_DIALUP_ON_LAUNCH, true);
                      PressSheetButton(dialup, PSBTN_OK);
                      // The lambda yields null while the dial-up sheet still exists, so the wait
                      // ends only once it is gone. Only then is the outer sheet cancelled.
                      WaitForWindow([&] { return IsWindow(dialup) ? nullptr : sheet; });
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    EXPECT_TRUE(configurable);
    EXPECT_EQ(caption, L"Office");
    // OK on the inner sheet stored the setting, even though the Connections sheet itself was
    // cancelled.
    EXPECT_TRUE(office->GetSettings().connectOnLaunch);
}

TEST_F(DialupSheetTest, GermanWindows)
{
    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    CDialupConnectoid* office = Watch(std::wstring(L"Office"));
    // Row 1 of the list is the 18:30 disconnect, whose second column carries the German
    // "disconnect at" title being checked.
    office->SetSchedule({Entry(8, 0, true), Entry(18, 30, false)});
    office->GetSettings().autoConnect = true;
    office->GetSettings().checkDrop = true;
    office->ApplySettings();

    std::wstring label, column, unit;
    RunSheet(*office, [&](DWORD, HWND sheet, HWND general) {
        // The label keeps its accelerator marker, as the expected "&verbinden" shows.
        label = ControlText(general, IDC_DIALUP_ON_LAUNCH);
        wchar_t text[64] = L"";
        // Unit index 1 is minutes, so its German text is "Minuten".
        SendDlgItemMessageW(general, IDC_DIALUP_DROP_UNIT, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
        unit = text;
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-General-de"));
        SetCheck(general, IDC_DIALUP_LIMITED, false);
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-General-Unlimited-de"));
        const HWND page = ShowSchedule(sheet);
        ASSERT_TRUE(page);
        const HWND list = GetDlgItem(page, IDC_SCHEDULE_LIST);
        column = ColumnTitles(list).at(1);
        SelectRow(list, 1);
        EXPECT_TRUE(SaveScreenshot(L"DialupSheet-Schedule-de"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(label, L"Beim Programmstart &verbinden");
    EXPECT_EQ(unit, L"Minuten");
    EXPECT_EQ(column, L"Trennen um");
}

}  // namespace
