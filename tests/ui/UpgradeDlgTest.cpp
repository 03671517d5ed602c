// The choice of the packages an upgrade check offers.

#include "ui/UpgradeDlg.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/UiDriver.h"
#include "tests/ui/UiEngine.h"
#include "ui/Localization.h"
#include "ui/UiResources.h"

namespace {

namespace fs = std::filesystem;

// Three offers: the program, a language pack and a plug-in set. Only the program and plug-ins
// start selected and preselected, so the list should show the checks true, false, true. The
// plug-in offer has empty comments.
std::vector<CUpgradeInfo> Offers()
{
    std::vector<CUpgradeInfo> offers(3);
    offers[0] = {CUpgradeInfo::Kind::Program, L"0409", L"https://u.example/qx.cab", L"Quorvex", L"Faster start-up", L"3.1.0.2"};
    offers[1] = {CUpgradeInfo::Kind::Language, L"407", L"https://u.example/de.cab", L"Deutsch", L"Neue Texte", L"3.1.0.0"};
    offers[2] = {CUpgradeInfo::Kind::Plugins, L"plug-ins", L"https://u.example/p.cab", L"Plug-in set", L"", L"2.6.0.0"};
    offers[0].selected = offers[0].preselected = true;
    offers[2].selected = offers[2].preselected = true;
    return offers;
}

class UpgradeDlgTest : public UiEngineTest {
protected:
    // What the driving thread read before it changed anything. The comments are read twice: once
    // for the row selected at opening, and once after row 1 is selected. `selected` stays -1 if no
    // row is selected.
    struct Shown {
        std::wstring caption, firstComments, secondComments;
        std::vector<bool> checks;
        int selected = -1;
    };

    // Opens the dialog in the language, reads it, takes a screenshot, then
    // checks the language pack, unchecks the program, ticks the automatic
    // update and presses OK.
    Shown Choose(std::vector<CUpgradeInfo>& offers, CUpgradeDlg& dialog, const std::wstring& screenshot, bool german)
    {
        // The German libraries are looked for in a "languages" folder next to the test program.
        // The English run points at a folder expected to hold none and selects language 0.
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        const std::wstring languages = (fs::path(module).parent_path() / L"languages").wstring() + L"\\";
        CLocalization localization(german ? languages : L"C:\\nowhere\\", FileVersion{QX_PROGRAM_VERSION_PARTS});
        localization.RebuildLanguages();
        localization.SelectLanguage(german ? MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN) : 0);
        Shown shown;
        // The first lambda runs the modal dialog. The second gets the id of the thread it runs on
        // and drives the dialog from outside.
        ui_driver::RunWhileModal(
            [&] { EXPECT_EQ(dialog.DoModal(nullptr), IDOK); },
            [&](DWORD uiThread) {
                const HWND box =
                    ui_driver::WaitForWindow([&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                ASSERT_NE(box, nullptr);
                const HWND list = GetDlgItem(box, IDC_UPGRADE_LIST);
                shown.caption = ui_driver::WindowText(box);
                // The check states are read before any change, so they reflect the preselection
                // alone.
                for (int i = 0; i < ListView_GetItemCount(list); ++i)
                    shown.checks.push_back(ListView_GetCheckState(list, i) != FALSE);
                shown.selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
                shown.firstComments = ui_driver::ControlText(box, IDC_UPGRADE_COMMENTS);
                // The screenshot is taken before any change, so it shows the dialog as it opened.
                ui_driver::SaveScreenshot(screenshot);
                // Selecting row 1 must switch the comments box to that offer's text, "Neue Texte".
                ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                shown.secondComments = ui_driver::ControlText(box, IDC_UPGRADE_COMMENTS);
                // Checking the language pack and unchecking the program must come back as
                // offers[1].selected true and offers[0].selected false. Offer 2 is left untouched
                // and stays true.
                ListView_SetCheckState(list, 1, TRUE);
                ListView_SetCheckState(list, 0, FALSE);
                // The click toggles the automatic-update box. It turns a false start into true, or
                // a true start into false.
                SendMessageW(GetDlgItem(box, IDC_UPGRADE_AUTO), BM_CLICK, 0, 0);
                // Posted rather than sent, so this thread does not block while the dialog closes
                // and DoModal returns IDOK.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            });
        return shown;
    }
};

TEST_F(UpgradeDlgTest, ShowsTheOffersAndTakesTheChoiceAndTheOptions)
{
    auto engine = MakeEngine();
    std::vector<CUpgradeInfo> offers = Offers();
    // The second argument is the automatic-update start value (false, so the click makes it true).
    // The third is the check-for-updates value, which nothing touches and which stays true.
    CUpgradeDlg dialog(offers, false, true);
    const Shown shown = Choose(offers, dialog, L"upgrade", false);
    EXPECT_EQ(shown.caption, L"Quorvex Update");
    EXPECT_EQ(shown.checks, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(shown.selected, 0);
    EXPECT_EQ(shown.firstComments, L"Faster start-up");
    EXPECT_EQ(shown.secondComments, L"Neue Texte");
    EXPECT_FALSE(offers[0].selected);
    EXPECT_TRUE(offers[1].selected);
    EXPECT_TRUE(offers[2].selected);
    EXPECT_TRUE(dialog.GetAutoUpgrade());
    EXPECT_TRUE(dialog.GetCheckUpgrade());
}

TEST_F(UpgradeDlgTest, GermanDialog)
{
    auto engine = MakeEngine();
    std::vector<CUpgradeInfo> offers = Offers();
    // The automatic update starts ticked and the update check unticked, the reverse of the first
    // test.
    CUpgradeDlg dialog(offers, true, false);
    const Shown shown = Choose(offers, dialog, L"upgrade-de", true);
    EXPECT_EQ(shown.caption, L"Quorvex-Aktualisierung");
    EXPECT_FALSE(dialog.GetAutoUpgrade());  // it was ticked, the click cleared it
    EXPECT_FALSE(dialog.GetCheckUpgrade());
    EXPECT_TRUE(offers[1].selected);
}

}  // namespace
