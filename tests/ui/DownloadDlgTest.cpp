// The progress window of an upgrade download: what it shows from the
// worker's reports, its own tray icon, and its Cancel.

#include "ui/DownloadDlg.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "tests/support/UiDriver.h"
#include "tests/ui/RecordingTrayIcon.h"
#include "tests/ui/UiEngine.h"
#include "ui/Localization.h"
#include "ui/UiResources.h"

namespace {

namespace fs = std::filesystem;

struct Expected {
    const wchar_t* caption;
    const wchar_t* downloading;
    const wchar_t* source;
    const wchar_t* package;
    const wchar_t* done;
    const wchar_t* leftPattern;
    const wchar_t* ratePattern;
    const wchar_t* unknown;
    const wchar_t* extracting;
    const wchar_t* toFolder;
    const wchar_t* tip;
};

class DownloadDlgTest : public UiEngineTest {
protected:
    void Run(bool german, const Expected& expected, const std::wstring& screenshot)
    {
        auto engine = MakeEngine();
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        const std::wstring languages = (fs::path(module).parent_path() / L"languages").wstring() + L"\\";
        CLocalization localization(german ? languages : L"C:\\nowhere\\", FileVersion{QX_PROGRAM_VERSION_PARTS});
        localization.RebuildLanguages();
        localization.SelectLanguage(german ? MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN) : 0);

        int cancels = 0;
        CDownloadDlg dialog([&] { ++cancels; });
        auto tray = std::make_unique<RecordingTrayIcon>();
        RecordingTrayIcon& icon = *tray;
        dialog.SetTrayIcon(std::move(tray));
        ASSERT_TRUE(dialog.Create(nullptr));
        const HWND window = dialog.GetHwnd();
        EXPECT_FALSE(IsWindowVisible(window));  // created hidden
        dialog.Show();
        EXPECT_TRUE(IsWindowVisible(window));
        ASSERT_EQ(icon.Count(NIM_ADD), 1u);
        EXPECT_STREQ(icon.calls.back().data.szTip, expected.tip);

        // The worker reports from its own thread; the window shows it on
        // its timer.
        CUpgradeInfo package;
        package.url = L"https://dl.example.org/q/quorvex-3.1.cab";
        std::thread([&] {
            dialog.OnPackage(2, 3, package);
            dialog.OnBytes(1024 * 1024, 4 * 1024 * 1024);
        }).join();
        ui_driver::PumpFor(std::chrono::milliseconds(800));
        EXPECT_EQ(ui_driver::WindowText(window), expected.caption);
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_ACTION), expected.downloading);
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_FILE), expected.source);
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_PACKAGE), expected.package);
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_DONE), expected.done);
        const std::wstring left = ui_driver::ControlText(window, IDC_DOWNLOAD_LEFT);
        EXPECT_TRUE(std::regex_match(left, std::wregex(expected.leftPattern))) << testing::PrintToString(left);
        const std::wstring rate = ui_driver::ControlText(window, IDC_DOWNLOAD_RATE);
        EXPECT_TRUE(std::regex_match(rate, std::wregex(expected.ratePattern))) << testing::PrintToString(rate);
        EXPECT_EQ(SendMessageW(GetDlgItem(window, IDC_DOWNLOAD_PROGRESS), PBM_GETPOS, 0, 0), 25);
        ui_driver::SaveScreenshot(screenshot);

        // A size the server did not announce: the amount copied alone.
        dialog.OnBytes(2048, 0);
        dialog.Refresh();
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_DONE), L"");
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_LEFT), expected.unknown);
        EXPECT_EQ(SendMessageW(GetDlgItem(window, IDC_DOWNLOAD_PROGRESS), PBM_GETPOS, 0, 0), 0);

        dialog.OnExtracting(package);
        dialog.Refresh();
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_LEFT), expected.unknown);  // as the transfer ended
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_ACTION), expected.extracting);
        EXPECT_EQ(ui_driver::ControlText(window, IDC_DOWNLOAD_FILE), expected.toFolder);
        EXPECT_EQ(SendMessageW(GetDlgItem(window, IDC_DOWNLOAD_PROGRESS), PBM_GETPOS, 0, 0), 100);
        ui_driver::SaveScreenshot(screenshot + L"-extracting");

        // Cancel asks once; the window stays until the download stopped.
        ui_driver::Click(window, IDCANCEL);
        EXPECT_EQ(cancels, 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDCANCEL)));
        SendMessageW(window, WM_COMMAND, IDCANCEL, 0);  // Escape
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(IsWindow(window));

        dialog.Hide();
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(icon.Count(NIM_DELETE), 1u);
    }
};

TEST_F(DownloadDlgTest, ShowsTheWorkersReportsAndCancelsOnce)
{
    Run(false,
        {L"Quorvex Update", L"Downloading:", L"quorvex-3.1.cab from dl.example.org", L"2 of 3",
         L"25% of 4.0 MB completed", LR"((\d+ min )?\d+ sec left \(1\.0 MB of 4\.0 MB copied\))",
         LR"(\d+\.\d (KB|MB)/Sec)", L"n/a (2.0 KB copied)", L"Extracting:",
         L"quorvex-3.1.cab to temporary folder...", L"Quorvex Update"},
        L"download");
}

TEST_F(DownloadDlgTest, GermanWindow)
{
    Run(true,
        {L"Quorvex-Aktualisierung", L"Herunterladen:", L"quorvex-3.1.cab von dl.example.org", L"2 von 3",
         L"25% von 4.0 MB abgeschlossen",
         LR"((\d+ Min\. )?\d+ Sek\. verbleibend \(1\.0 MB von 4\.0 MB kopiert\))", LR"(\d+\.\d (KB|MB)/s)",
         L"Unbekannt (2.0 KB kopiert)", L"Entpacken:", L"quorvex-3.1.cab in den temporären Ordner...",
         L"Quorvex-Aktualisierung"},
        L"download-de");
}

}  // namespace
