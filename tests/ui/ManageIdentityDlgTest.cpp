// The identity dialog, driven as a user would through the whole command:
// the engine is suspended meanwhile, OK saves and loads the identities
// again, Cancel leaves them as they were.

#include "ui/ManageIdentityDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "config/Identity.h"
#include "config/Profile.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/UiEngine.h"
#include "ui/UiResources.h"

namespace {

using ui_driver::WaitForWindow;

// Every test starts from three identities with Bravo current, loaded into a fresh engine.
class ManageIdentityDlgTest : public UiEngineTest {
protected:
    void SetUp() override
    {
        WriteIdentities({L"Alpha", L"Bravo", L"Charlie"}, L"Bravo");
        engine = MakeEngine();
        engine->LoadProfile();
    }

    // Runs the command while the driver works the dialog, whose window it
    // gets; the driver must end it.
    void Manage(const std::function<void(HWND dialog)>& driver, bool adding = false)
    {
        // Manage is the whole command, dialog included. adding is passed through for the variant
        // that opens straight onto a new identity.
        ui_driver::RunWhileModal([&] { CManageIdentityDlg::Manage(*engine, nullptr, adding); },
                                 [&](DWORD uiThread) {
                                     const HWND dialog = WaitForDialog(uiThread);
                                     ASSERT_NE(dialog, nullptr);
                                     driver(dialog);
                                 });
        // Handles the messages posted while the command ended before the test checks the engine.
        Pump();
    }

    // The identity dialog (the one with the list), once it is shown.
    static HWND WaitForDialog(DWORD uiThread)
    {
        // The dialog is recognised by its identity list and its visibility, not by the dialog
        // class, because the sheets and message boxes the command opens share that class.
        return WaitForWindow([&]() -> HWND {
            HWND found = nullptr;
            EnumThreadWindows(
                uiThread,
                [](HWND window, LPARAM out) -> BOOL {
                    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_IDENTITY_LIST))
                        return TRUE;
                    *reinterpret_cast<HWND*>(out) = window;
                    // Returning FALSE stops the enumeration at the first match.
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&found));
            return found;
        });
    }

    // The visible dialog (or message box) that the window owns.
    static HWND WaitForOwned(HWND owner)
    {
        // Finds a visible "#32770" window on the owner's thread whose owner is exactly this
        // window, so a message box or sheet opened from it is found and not the owner itself.
        return WaitForWindow([owner]() -> HWND {
            std::pair<HWND, HWND> search{owner, nullptr};
            EnumThreadWindows(
                GetWindowThreadProcessId(owner, nullptr),
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<std::pair<HWND, HWND>*>(data);
                    wchar_t name[16] = L"";
                    // Reads at most 15 characters plus the terminator, which is enough for
                    // "#32770".
                    GetClassNameW(window, name, 16);
                    if (GetWindow(window, GW_OWNER) == s->first && IsWindowVisible(window) &&
                        std::wstring(name) == L"#32770") {
                        s->second = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.second;
        });
    }

    static HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_IDENTITY_LIST); }

    // Gives the first column of each row, in list order.
    static std::vector<std::wstring> Rows(HWND dialog)
    {
        std::vector<std::wstring> names;
        for (const auto& row : ui_driver::ListRows(List(dialog)))
            names.push_back(row.at(0));
        return names;
    }

    // Sets the list's selection to exactly these rows. Sending LVM_SETITEMSTATE with index -1
    // applies it to every item, so all selections are cleared first. Each listed row is then
    // selected and focused, so the last one ends up with the focus.
    static void Select(HWND dialog, const std::vector<int>& rows)
    {
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageW(List(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        for (int row : rows) {
            LVITEMW item{};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(List(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
    }

    // Posted, so the command is handled in the dialog's own loop while this thread goes on.
    static void Command(HWND window, int id) { PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    // Waits until the dialog's rows are these.
    static bool WaitForRows(HWND dialog, const std::vector<std::wstring>& rows)
    {
        // WaitForWindow repeats the callback until it returns a window. Returning the dialog means
        // the rows matched, so the result is true on a match and false if WaitForWindow gives up.
        return WaitForWindow([&] { return Rows(dialog) == rows ? dialog : nullptr; }) != nullptr;
    }

    // Answers the question of Remove with Yes.
    static void ConfirmRemove(HWND dialog)
    {
        const HWND question = WaitForOwned(dialog);
        ASSERT_NE(question, nullptr);
        // The question's caption must contain the program name.
        EXPECT_NE(ui_driver::WindowText(question).find(L"Quorvex"), std::wstring::npos);
        Command(question, IDYES);
    }

    // The identity's property sheet that Add and Properties open: enters
    // the name (when given) and ends it with OK or Cancel.
    static void AnswerName(HWND dialog, const wchar_t* name, int button,
                           std::wstring* shown = nullptr)
    {
        // Add and Properties open the sheet owned by the identity dialog, so it is found through
        // that owner.
        const HWND sheet = WaitForOwned(dialog);
        ASSERT_NE(sheet, nullptr);
        const HWND page = ui_driver::WaitForPage(sheet, IDC_IDENTITY_PAGE_NAME);
        ASSERT_NE(page, nullptr);
        if (shown)
            *shown = ui_driver::ControlText(page, IDC_IDENTITY_PAGE_NAME);
        if (name)
            SetDlgItemTextW(page, IDC_IDENTITY_PAGE_NAME, name);
        // Any button other than IDOK counts as Cancel.
        ui_driver::PressSheetButton(sheet, button == IDOK ? PSBTN_OK : PSBTN_CANCEL);
        // Waits until the sheet window is gone, so the caller's next look at the rows sees the
        // result.
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(sheet) ? nullptr : dialog; }));
    }

    // Reads the names from the engine's profile, which reflects the dialog only after its OK has
    // been applied.
    std::vector<std::wstring> EngineNames() const
    {
        std::vector<std::wstring> names;
        const CProfile& profile = engine->GetProfile();
        for (size_t i = 0; i < profile.GetIdentityCount(); ++i)
            names.push_back(profile.GetIdentity(i)->GetLiteralName());
        return names;
    }
    std::wstring CurrentName() const
    {
        // "(none)" stands for no current identity, so a failed comparison still prints something
        // readable.
        return engine->GetCurrentIdentity() ? engine->GetCurrentIdentity()->GetLiteralName() : L"(none)";
    }

    std::unique_ptr<CQuorvex> engine;
};

TEST_F(ManageIdentityDlgTest, ListsEveryIdentityAndEnablesTheItemButtonsOnlyForASelection)
{
    Manage([](HWND dialog) {
        // The caption and the single column title come from the English resources.
        EXPECT_EQ(ui_driver::WindowText(dialog), L"Manage Identities");
        EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie"}));
        HDITEMW column{};
        wchar_t title[64] = L"";
        column.mask = HDI_TEXT;
        column.pszText = title;
        column.cchTextMax = 64;
        SendMessageW(reinterpret_cast<HWND>(SendMessageW(List(dialog), LVM_GETHEADER, 0, 0)), HDM_GETITEMW, 0,
                     reinterpret_cast<LPARAM>(&column));
        EXPECT_STREQ(title, L"Identities");

        // These four buttons act on a selected identity. Add needs no selection.
        const int itemButtons[] = {IDC_IDENTITY_REMOVE, IDC_IDENTITY_DUPLICATE, IDC_IDENTITY_PROPERTIES,
                                   IDC_IDENTITY_SET_DEFAULT};
        for (int id : itemButtons)
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_IDENTITY_ADD)));
        // Selecting Bravo (row 1) must enable all four.
        Select(dialog, {1});
        for (int id : itemButtons)
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
        ui_driver::SaveScreenshot(L"manage-identities");   // for looking at; Wine gives no exit code of import
        Command(dialog, IDCANCEL);
    });
    // The engine runs again and is asked to update everything.
    EXPECT_EQ(engine->GetSuspendCount(), 0);
    // Exactly one update-all request was posted, after a cancelled dialog too.
    EXPECT_EQ(updateAllPosts, 1);
}

TEST_F(ManageIdentityDlgTest, RemovingTheCurrentIdentityMakesTheOneAboveItCurrent)
{
    struct Case {
        std::wstring current;
        std::vector<int> removed;
        std::vector<std::wstring> left;
        std::wstring nowCurrent;
    };
    // Each case gives the current identity, the rows removed, the rows left and the one current
    // afterwards. For example, with Charlie current and rows 1 and 2 removed, Bravo above Charlie
    // is gone too, so Alpha becomes current.
    const Case cases[] = {
        {L"Charlie", {2}, {L"Alpha", L"Bravo"}, L"Bravo"},
        {L"Alpha", {0}, {L"Bravo", L"Charlie"}, L"Bravo"},        // was first: the new first row
        {L"Charlie", {1, 2}, {L"Alpha"}, L"Alpha"},               // the row above went too
        {L"Bravo", {2}, {L"Alpha", L"Bravo"}, L"Bravo"},          // the current one stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << std::string(c.current.begin(), c.current.end()));
        // The registry is cleared so each case starts from the same three identities with its own
        // current one.
        m_registry.Clear();
        WriteIdentities({L"Alpha", L"Bravo", L"Charlie"}, c.current);
        engine->LoadProfile();
        Manage([&](HWND dialog) {
            Select(dialog, c.removed);
            Command(dialog, IDC_IDENTITY_REMOVE);
            ConfirmRemove(dialog);
            // The dialog updates its rows before OK, and that is checked first.
            EXPECT_TRUE(WaitForRows(dialog, c.left));
            Command(dialog, IDOK);
        });
        EXPECT_EQ(EngineNames(), c.left);
        EXPECT_EQ(CurrentName(), c.nowCurrent);
        // The current identity's name is stored as the default value of the "Identities" key.
        EXPECT_EQ(CRegistry::ReadString(L"Identities", L"", L""), c.nowCurrent);
    }
}

TEST_F(ManageIdentityDlgTest, RemoveAsksFirstAndNoKeepsEverything)
{
    Manage([](HWND dialog) {
        Select(dialog, {0});
        Command(dialog, IDC_IDENTITY_REMOVE);
        const HWND question = WaitForOwned(dialog);
        ASSERT_NE(question, nullptr);
        Command(question, IDNO);
        // Returns the dialog only once the question is gone, so the row count is read after No was
        // handled.
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(question) ? nullptr : dialog; }));
        EXPECT_EQ(Rows(dialog).size(), 3u);
        Command(dialog, IDOK);
    });
    // No changed nothing, and OK then saved the three identities unchanged.
    EXPECT_EQ(EngineNames(), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie"}));
}

TEST_F(ManageIdentityDlgTest, DuplicateAddsACopyWithItsValuesUnderAFreeName)
{
    Manage([](HWND dialog) {
        Select(dialog, {0});
        Command(dialog, IDC_IDENTITY_DUPLICATE);
        // A copy is named with "$" after the name. The second Duplicate gives "Alpha$$" because
        // "Alpha$" is taken by then.
        EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Bravo", L"Charlie", L"Alpha$"}));
        Command(dialog, IDC_IDENTITY_DUPLICATE);
        EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Bravo", L"Charlie", L"Alpha$", L"Alpha$$"}));
        Command(dialog, IDOK);
    });
    const CIdentity* copy = engine->GetProfile().FindIdentity(L"Alpha$$");
    ASSERT_NE(copy, nullptr);
    // The copy carries Alpha's user name as well, not only a derived name.
    EXPECT_EQ(copy->GetUserName(), L"Alpha user");
    EXPECT_EQ(engine->GetProfile().GetIdentityCount(), 5u);
    // Duplicating does not change which identity is current.
    EXPECT_EQ(CurrentName(), L"Bravo");
}

TEST_F(ManageIdentityDlgTest, AddOffersAFreeDefaultNameAndCancellingItAddsNothing)
{
    // A fourth identity, "Identity 4", is written straight into the registry, so the name offered
    // must avoid it.
    CRegistry::WriteString(L"Identities\\Identity 4", L"UserName", L"taken");
    engine->LoadProfile();
    Manage([](HWND dialog) {
        std::wstring offered;
        Command(dialog, IDC_IDENTITY_ADD);
        AnswerName(dialog, nullptr, IDCANCEL, &offered);
        EXPECT_EQ(offered, L"Identity 5");   // four identities; "Identity 5" is free
        EXPECT_EQ(Rows(dialog).size(), 4u);

        Command(dialog, IDC_IDENTITY_ADD);
        // OK with the offered name unchanged adds "Identity 5".
        AnswerName(dialog, nullptr, IDOK);
        EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Bravo", L"Charlie", L"Identity 4", L"Identity 5"}));
        Command(dialog, IDOK);
    });
    const CIdentity* added = engine->GetProfile().FindIdentity(L"Identity 5");
    ASSERT_NE(added, nullptr);
    // A new identity starts with five lists.
    EXPECT_EQ(added->GetLists().size(), 5u);
    // Adding does not move the current identity.
    EXPECT_EQ(CurrentName(), L"Bravo");
}

TEST_F(ManageIdentityDlgTest, OpenedOnAddingStartsWithTheNewIdentity)
{
    // With adding set, the name sheet opens at once, so no Add command is sent. "Identity 4" is
    // offered because there are three identities.
    Manage(
        [](HWND dialog) {
            std::wstring offered;
            AnswerName(dialog, L"Laptop", IDOK, &offered);
            EXPECT_EQ(offered, L"Identity 4");
            EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Bravo", L"Charlie", L"Laptop"}));
            Command(dialog, IDOK);
        },
        true);
    EXPECT_NE(engine->GetProfile().FindIdentity(L"Laptop"), nullptr);
}

TEST_F(ManageIdentityDlgTest, PropertiesRenamesAndRefusesANameInUse)
{
    Manage([](HWND dialog) {
        Select(dialog, {1});
        Command(dialog, IDC_IDENTITY_PROPERTIES);
        const HWND naming = WaitForOwned(dialog);
        ASSERT_NE(naming, nullptr);
        const HWND page = ui_driver::WaitForPage(naming, IDC_IDENTITY_PAGE_NAME);
        ASSERT_NE(page, nullptr);
        // The sheet starts with the selected identity's name, Bravo.
        EXPECT_EQ(ui_driver::ControlText(page, IDC_IDENTITY_PAGE_NAME), L"Bravo");
        // Another identity's name in other letter case: refused, the sheet
        // stays.
        SetDlgItemTextW(page, IDC_IDENTITY_PAGE_NAME, L"alpha");
        // OK with a name that differs from Alpha only in letter case.
        ui_driver::PressSheetButton(naming, PSBTN_OK);
        const HWND refusal = WaitForOwned(naming);
        ASSERT_NE(refusal, nullptr);
        Command(refusal, IDOK);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(refusal) ? nullptr : dialog; }));
        EXPECT_TRUE(IsWindow(naming));
        // After the refusal the same sheet is still open, and AnswerName finds it again as the
        // dialog's owned window.
        AnswerName(dialog, L"Work", IDOK);
        EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Work", L"Charlie"}));
        Command(dialog, IDOK);
    });
    EXPECT_EQ(EngineNames(), (std::vector<std::wstring>{L"Alpha", L"Charlie", L"Work"}));   // listed by name
    // Renaming the current identity keeps it current under the new name.
    EXPECT_EQ(CurrentName(), L"Work");
}

TEST_F(ManageIdentityDlgTest, SetAsDefaultMakesTheSelectedIdentityCurrent)
{
    Manage([](HWND dialog) {
        Select(dialog, {2});
        // Set as Default only marks the identity; it takes effect through the OK that follows.
        Command(dialog, IDC_IDENTITY_SET_DEFAULT);
        Command(dialog, IDOK);
    });
    EXPECT_EQ(CurrentName(), L"Charlie");
    // The choice is also stored in the registry.
    EXPECT_EQ(CRegistry::ReadString(L"Identities", L"", L""), L"Charlie");
}

TEST_F(ManageIdentityDlgTest, CancelLeavesTheIdentitiesAsTheyWere)
{
    // Three kinds of change are made, then all are dropped by Cancel.
    Manage([](HWND dialog) {
        Select(dialog, {0});
        Command(dialog, IDC_IDENTITY_SET_DEFAULT);
        Command(dialog, IDC_IDENTITY_DUPLICATE);
        EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Bravo", L"Charlie", L"Alpha$"}));
        Select(dialog, {1});
        Command(dialog, IDC_IDENTITY_REMOVE);
        ConfirmRemove(dialog);
        EXPECT_TRUE(WaitForRows(dialog, {L"Alpha", L"Charlie", L"Alpha$"}));
        Command(dialog, IDCANCEL);
    });
    EXPECT_EQ(EngineNames(), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie"}));
    EXPECT_EQ(CurrentName(), L"Bravo");
    // After the Cancel, the profile and the engine name the same identity object as current.
    EXPECT_EQ(engine->GetProfile().GetCurrent(), engine->GetCurrentIdentity());
    EXPECT_EQ(engine->GetSuspendCount(), 0);
}

TEST_F(ManageIdentityDlgTest, RemovingEveryIdentityLeavesAFreshDefaultIdentity)
{
    Manage([](HWND dialog) {
        // Removes all three rows.
        Select(dialog, {0, 1, 2});
        Command(dialog, IDC_IDENTITY_REMOVE);
        ConfirmRemove(dialog);
        EXPECT_TRUE(WaitForRows(dialog, {}));
        // With no rows left, Remove is disabled.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_IDENTITY_REMOVE)));
        Command(dialog, IDOK);
    });
    // Confirming an empty list makes one new identity named "Default", which is then current.
    EXPECT_EQ(EngineNames(), (std::vector<std::wstring>{L"Default"}));
    EXPECT_EQ(CurrentName(), L"Default");
}

TEST_F(ManageIdentityDlgTest, GermanDialogFitsItsTexts)
{
    CGermanResources german;
    // Skips instead of failing when the German library cannot be loaded.
    if (!german.IsLoaded())
        GTEST_SKIP() << "no German resource library";
    Manage([](HWND dialog) {
        EXPECT_EQ(ui_driver::WindowText(dialog), L"Identitäten verwalten");
        // The "&" marks the access key of the longer German button text.
        EXPECT_EQ(ui_driver::ControlText(dialog, IDC_IDENTITY_SET_DEFAULT), L"Als &Standard festlegen");
        Select(dialog, {0});
        ui_driver::SaveScreenshot(L"manage-identities-de");
        Command(dialog, IDC_IDENTITY_PROPERTIES);
        const HWND naming = WaitForOwned(dialog);
        ASSERT_NE(naming, nullptr);
        EXPECT_EQ(ui_driver::WindowText(naming), L"Identitätseigenschaften");
        ASSERT_NE(ui_driver::WaitForPage(naming, IDC_IDENTITY_PAGE_NAME), nullptr);
        // The properties sheet is cancelled, and the test waits for it to close before cancelling
        // the dialog.
        ui_driver::PressSheetButton(naming, PSBTN_CANCEL);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(naming) ? nullptr : dialog; }));
        Command(dialog, IDCANCEL);
    });
}

// MakeNewName starts at the number of identities plus one and counts on past names in use. For
// example, {"Identity 3", "Identity 4"} starts at 3, finds 3 and 4 taken and gives "Identity 5".
// An empty profile gives "Identity 1".
TEST(ManageIdentityDlgNames, NewNameCountsOnFromTheNumberOfIdentities)
{
    struct Case {
        std::vector<std::wstring> names;
        std::wstring expected;
    };
    const Case cases[] = {
        {{L"Default"}, L"Identity 2"},
        {{}, L"Identity 1"},
        {{L"Default", L"IDENTITY 2"}, L"Identity 3"},
        {{L"Identity 3", L"Identity 4"}, L"Identity 5"},
    };
    for (const Case& c : cases) {
        // The profile is made without services, only to be given to MakeNewName.
        CProfile profile(nullptr);
        for (const std::wstring& name : c.names)
            profile.AppendChild(std::make_unique<CIdentity>(&profile, name));
        EXPECT_EQ(CManageIdentityDlg::MakeNewName(profile), c.expected);
    }
}

}  // namespace
