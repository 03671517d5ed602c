// The dial-up countdowns count down on their button and end themselves:
// OK at 0, Cancel as soon as what they wait for is moot.

#include "ui/CountdownDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "tests/support/UiDriver.h"
#include "tests/ui/UiEngine.h"
#include "ui/Localization.h"
#include "ui/UiResources.h"

namespace {

namespace fs = std::filesystem;
using Countdown = CConnectionWindows::Countdown;

// Each test builds its own localization and dialog inside Run, so English and German runs do not
// share state.
class CountdownDlgTest : public UiEngineTest {
protected:
    // Holds what the driver read off the dialog during its first second, plus the value DoModal
    // returned once the dialog ended by itself.
    struct Shown {
        std::wstring caption, button;
        INT_PTR result = 0;
    };

    // Runs the countdown; the driver reads it (and takes a screenshot)
    // while it shows its first second, then leaves it alone.
    Shown Run(Countdown kind, int seconds, const std::function<bool()>& stop, const std::wstring& screenshot,
              bool german = false)
    {
        auto engine = MakeEngine();
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        // Language files are looked up in a "languages" folder beside the test executable; the
        // trailing backslash is appended because the path is passed on as a folder prefix.
        const std::wstring languages = (fs::path(module).parent_path() / L"languages").wstring() + L"\\";
        CLocalization localization(german ? languages : L"C:\\nowhere\\",
                                   german ? FileVersion{QX_PROGRAM_VERSION_PARTS} : FileVersion{3, 4, 5, 6});
        localization.RebuildLanguages();
        // Language id 0 is passed for English runs, and German runs pass German (Germany).
        localization.SelectLanguage(german ? MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN) : 0);
        // The stop callback is what the dialog asks to learn whether its wait has become moot;
        // "Home" is the connection name that appears in the caption.
        CCountdownDlg countdown(kind, L"Home", seconds, stop);
        Shown shown;
        // DoModal runs on the UI thread given to the second lambda, which reads the dialog while
        // it is modal; Run returns only after DoModal has returned, so result is filled by then.
        ui_driver::RunWhileModal([&] { shown.result = countdown.DoModal(nullptr); },
                                 [&](DWORD uiThread) {
                                     // "#32770" is the standard Windows dialog class, so this
                                     // waits for the countdown box to exist before reading it.
                                     const HWND box = ui_driver::WaitForWindow(
                                         [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                     // An ASSERT here leaves only this lambda, not Run, so the
                                     // dialog is still left to end on its own.
                                     ASSERT_NE(box, nullptr);
                                     shown.caption = ui_driver::WindowText(box);
                                     // The OK button carries the countdown, e.g. "&Hang-up = 2"
                                     // while two seconds are left.
                                     shown.button = ui_driver::ControlText(box, IDOK);
                                     // An empty name skips the screenshot.
                                     if (!screenshot.empty())
                                         ui_driver::SaveScreenshot(screenshot);
                                 });
        return shown;
    }
};

// Stop never answers true, so the two seconds run out and the dialog ends with IDOK.
TEST_F(CountdownDlgTest, HangUpCountsDownToOk)
{
    const Shown shown = Run(Countdown::HangUp, 2, [] { return false; }, L"countdown-hangup");
    EXPECT_EQ(shown.caption, L"Hanging-up 'Home'...");
    EXPECT_EQ(shown.button, L"&Hang-up = 2");
    EXPECT_EQ(shown.result, IDOK);
}

// Each poll raises the counter: polls 1 and 2 see 1 and 2 and return false, poll 3 sees 3 > 2 and
// returns true, so the dialog cancels well before its 30 seconds.
TEST_F(CountdownDlgTest, RedialEndsWithCancelOnceTheLineIsUp)
{
    std::atomic<int> asked{0};
    // The line comes up after the countdown started.
    const Shown shown = Run(Countdown::Redial, 30, [&] { return ++asked > 2; }, L"countdown-redial");
    EXPECT_EQ(shown.caption, L"Redialing 'Home'...");
    EXPECT_EQ(shown.button, L"&Redial = 30");
    EXPECT_EQ(shown.result, IDCANCEL);
}

// Shown is reused: only the second run's result is checked, and both runs use one second so each
// ends with IDOK.
TEST_F(CountdownDlgTest, GermanCountdownsFitTheirTexts)
{
    Shown shown = Run(Countdown::HangUp, 1, [] { return false; }, L"countdown-hangup-de", true);
    EXPECT_EQ(shown.caption, L"„Home“ wird aufgelegt...");
    EXPECT_EQ(shown.button, L"&Auflegen = 1");
    shown = Run(Countdown::Redial, 1, [] { return false; }, L"countdown-redial-de", true);
    EXPECT_EQ(shown.caption, L"„Home“ wird erneut gewählt...");
    EXPECT_EQ(shown.button, L"&Neu wählen = 1");
    EXPECT_EQ(shown.result, IDOK);
}

}  // namespace
