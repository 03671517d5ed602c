// The About box shows the program's version, the language in use, the
// plug-in set and the customisation line.

#include "ui/AboutDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/UiDriver.h"
#include "tests/ui/UiEngine.h"
#include "ui/Localization.h"
#include "ui/UiResources.h"

namespace {

namespace fs = std::filesystem;

class AboutDlgTest : public UiEngineTest {
protected:
    void SetUp() override
    {
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        // The box reads its plug-in version and time stamp from this file beside the test program,
        // as the first test's checks show.
        m_pluginsFile = fs::path(module).parent_path() / L"plugins.ver";
        std::ofstream(m_pluginsFile) << "[Version]\nFileVersion=2.5.0.7\nTimeStamp=2026-11-30 12:00\n";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a missing file from throwing during teardown.
        fs::remove(m_pluginsFile, ignored);
    }

    struct Shown {
        std::wstring caption, version, language, languageVersion, translator, timeStamp, pluginVersion,
            customisation;
        bool customisationVisible = false;
    };

    // Opens the box, reads it, takes a screenshot, and closes it. German:
    // the language libraries the build put in "languages" beside the test
    // program, with German selected.
    Shown ShowAbout(const std::wstring& screenshot, bool german = false)
    {
        auto engine = MakeEngine();
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        // The folder path ends in a backslash; the English case gives a folder that does not
        // exist, so only the built-in language is found.
        const std::wstring languages = (fs::path(module).parent_path() / L"languages").wstring() + L"\\";
        CLocalization localization(german ? languages : L"C:\\nowhere\\",
                                   german ? FileVersion{QX_PROGRAM_VERSION_PARTS} : FileVersion{3, 4, 5, 6});
        localization.RebuildLanguages();
        localization.SelectLanguage(german ? MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN) : 0);
        CAboutDlg about(*engine, localization);
        Shown shown;
        ui_driver::RunWhileModal([&] { EXPECT_EQ(about.DoModal(nullptr), IDOK); },
                                 [&](DWORD uiThread) {
                                     // #32770 is the window class of standard dialogs; the search
                                     // is limited to the dialog's thread.
                                     const HWND box = ui_driver::WaitForWindow(
                                         [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                     ASSERT_NE(box, nullptr);
                                     using ui_driver::ControlText;
                                     shown.caption = ui_driver::WindowText(box);
                                     shown.version = ControlText(box, IDC_ABOUT_VERSION);
                                     shown.language = ControlText(box, IDC_ABOUT_LANGUAGE);
                                     shown.languageVersion = ControlText(box, IDC_ABOUT_LANGUAGE_VERSION);
                                     shown.translator = ControlText(box, IDC_ABOUT_TRANSLATOR);
                                     shown.timeStamp = ControlText(box, IDC_ABOUT_PLUGIN_TIME_STAMP);
                                     shown.pluginVersion = ControlText(box, IDC_ABOUT_PLUGIN_VERSION);
                                     shown.customisation = ControlText(box, IDC_ABOUT_CUSTOMISATION);
                                     // Visibility is read apart from the text, since a hidden
                                     // control can still hold text.
                                     shown.customisationVisible =
                                         IsWindowVisible(GetDlgItem(box, IDC_ABOUT_CUSTOMISATION)) != FALSE;
                                     ui_driver::SaveScreenshot(screenshot);   // for looking at; Wine gives no exit code of import
                                     // Closing with IDOK is what makes DoModal return the IDOK the
                                     // other callback expects.
                                     PostMessageW(box, WM_COMMAND, IDOK, 0);
                                 });
        // The expected values come from the same engine and localization, read after the box has
        // closed.
        expectedVersion = engine->GetVersionText(true);
        expectedLanguage = localization.GetCurrent().name;
        expectedTranslator = localization.GetCurrent().translator;
        return shown;
    }

    fs::path m_pluginsFile;
    std::wstring expectedVersion, expectedLanguage, expectedTranslator;
};

TEST_F(AboutDlgTest, ShowsTheVersionsTheLanguageAndThePluginSet)
{
    const Shown shown = ShowAbout(L"about");
    EXPECT_EQ(shown.caption, L"About Quorvex...");
    EXPECT_FALSE(shown.version.empty());
    EXPECT_EQ(shown.version, expectedVersion);
    // The built-in language carries the program's version.
    EXPECT_EQ(shown.languageVersion, L"3.04.5.6");
    EXPECT_EQ(shown.language, expectedLanguage);
    EXPECT_EQ(shown.translator, expectedTranslator);
    EXPECT_EQ(shown.timeStamp, L"2026-11-30 12:00");
    EXPECT_EQ(shown.pluginVersion, L"2.5.0.7");
    EXPECT_FALSE(shown.customisationVisible);
}

TEST_F(AboutDlgTest, ShowsTheCustomisationTextOfTheMachine)
{
    // A machine-wide About value makes the customisation line visible with that text.
    ASSERT_TRUE(CRegistry::WriteMachineString(L"", L"About", L"Configured for Example Corp. by its IT desk"));
    const Shown shown = ShowAbout(L"about-customised");
    EXPECT_EQ(shown.customisation, L"Configured for Example Corp. by its IT desk");
    EXPECT_TRUE(shown.customisationVisible);
}

TEST_F(AboutDlgTest, GermanBoxFitsItsTexts)
{
    ASSERT_TRUE(CRegistry::WriteMachineString(L"", L"About", L"Eingerichtet für die Beispiel GmbH"));
    // Caption, language name and translator come from the German library, while the plug-in
    // version still comes from the file.
    const Shown shown = ShowAbout(L"about-de", true);
    EXPECT_EQ(shown.caption, L"Info über Quorvex...");
    EXPECT_EQ(shown.language, L"Deutsch");
    EXPECT_EQ(shown.translator, L"Jonas Feldmann");
    EXPECT_EQ(shown.pluginVersion, L"2.5.0.7");
}

// A Ctrl + double-click on the line asks first; "No" keeps everything,
// "Yes" empties the line and removes both values (the Wine user is an
// administrator, so the program removes them itself).
TEST_F(AboutDlgTest, CtrlDoubleClickRemovesTheCustomisationAfterAsking)
{
    ASSERT_TRUE(CRegistry::WriteMachineString(L"", L"About", L"Configured for Example Corp."));
    ASSERT_TRUE(CRegistry::WriteMachineString(L"", L"ID", L"example-corp"));
    // Built like the English case of ShowAbout, but the box is driven by hand here.
    auto engine = MakeEngine();
    CLocalization localization(L"C:\\nowhere\\", FileVersion{3, 4, 5, 6});
    localization.RebuildLanguages();
    localization.SelectLanguage(0);
    CAboutDlg about(*engine, localization);
    std::wstring question, afterNo, afterYes;
    ui_driver::RunWhileModal(
        [&] { about.DoModal(nullptr); },
        [&](DWORD uiThread) {
            const HWND box = ui_driver::WaitForWindow([&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
            ASSERT_NE(box, nullptr);
            // Ctrl held, in the keyboard state the dialog's thread shares
            // with this one.
            ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), uiThread, TRUE));
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            // The high bit marks the key as down.
            keys[VK_CONTROL] = 0x80;
            SetKeyboardState(keys);
            const auto doubleClick = [&] {
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_CUSTOMISATION, STN_DBLCLK),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, IDC_ABOUT_CUSTOMISATION)));
            };
            // No comes first, so the second double-click still finds the line filled and both
            // values present.
            for (const int answer : {IDNO, IDYES}) {
                doubleClick();
                HWND questionBox = nullptr;
                question = ui_driver::WaitForMessageBoxText(uiThread, &questionBox);
                // Without a question box the loop stops, question stays empty and the checks after
                // the dialog fail.
                if (!questionBox)
                    break;
                if (answer == IDYES)
                    ui_driver::SaveScreenshot(L"about-remove-customisation");
                PostMessageW(questionBox, WM_COMMAND, answer, 0);
                // Waits until the question box is destroyed, so the line is read only after the
                // answer has been handled.
                ui_driver::WaitForWindow([&] { return IsWindow(questionBox) ? nullptr : box; });
                (answer == IDNO ? afterNo : afterYes) = ui_driver::ControlText(box, IDC_ABOUT_CUSTOMISATION);
                if (answer == IDNO) {
                    // After No, both machine values are still the ones written at the start.
                    EXPECT_EQ(CRegistry::ReadMachineString(L"", L"About"), L"Configured for Example Corp.");
                    EXPECT_EQ(CRegistry::ReadMachineString(L"", L"ID"), L"example-corp");
                }
            }
            // Ctrl is released and the input detached before closing, so later tests do not see a
            // held Ctrl.
            keys[VK_CONTROL] = 0;
            SetKeyboardState(keys);
            AttachThreadInput(GetCurrentThreadId(), uiThread, FALSE);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(question, L"Do you want to remove the customization information?");
    EXPECT_EQ(afterNo, L"Configured for Example Corp.");
    EXPECT_EQ(afterYes, L"");
    // After Yes, both values read back empty.
    EXPECT_EQ(CRegistry::ReadMachineString(L"", L"About"), L"");
    EXPECT_EQ(CRegistry::ReadMachineString(L"", L"ID"), L"");
}

}  // namespace
