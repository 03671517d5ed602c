// The shipped plug-ins as a new user meets them: every service in the list
// of supported services and in the assistant's choice of service, by its
// description; photographed in English and in German.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "ddns/DdnsServices.h"
#include "tests/ddns/HostFixture.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/DdnsSheets.h"
#include "ui/UiResources.h"

using namespace ui_driver;
using namespace host_test;

namespace {

// The fixture takes the language as its parameter: false is English, true is German. It copies
// every .dns file into the fake environment's plug-in folder and counts them, so the test can
// compare both lists with the number of files copied.
class ShippedPluginList : public testing::TestWithParam<bool> {
protected:
    ShippedPluginList()
    {
        for (const auto& entry : std::filesystem::directory_iterator(QX_PLUGINS_DIR))
            if (entry.path().extension() == ".dns") {
                std::filesystem::copy_file(entry.path(), environment.PluginFolder() / entry.path().filename());
                ++plugins;
            }
        // German resources are made only for the German run and are held for the fixture's life.
        if (GetParam())
            german = std::make_unique<CGermanResources>();
    }

    // For example "services" becomes "plugins-services-de" in the German run.
    std::wstring Shot(const std::wstring& name) const { return L"plugins-" + name + (GetParam() ? L"-de" : L"-en"); }

    static HWND WaitForSheet(DWORD uiThread)
    {
        // "#32770" is the standard dialog class, which property sheets use.
        return WaitForWindow([uiThread] { return FindThreadWindow(uiThread, L"#32770"); });
    }

    FakeEnvironment environment;
    DdnsTree tree{environment};
    std::unique_ptr<CGermanResources> german;
    CDdnsSheets sheets;
    int plugins = 0;
};

INSTANTIATE_TEST_SUITE_P(Languages, ShippedPluginList, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "German" : "English"; });

TEST_P(ShippedPluginList, EveryServiceIsListedAndCanBeChosen)
{
    // At least 60 plug-ins are expected among the shipped files.
    ASSERT_GE(plugins, 60);
    if (GetParam()) {
        ASSERT_TRUE(german->IsLoaded());
    }

    std::vector<std::vector<std::wstring>> rows;
    std::wstring count;
    // The first lambda makes the modal call. The second gets the UI thread's id, reads and
    // photographs the page, then presses Cancel so the sheet closes.
    RunWhileModal([&] { EXPECT_TRUE(sheets.ShowInformation(*tree.List(), nullptr)); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_SERVICES_LIST);
                      ASSERT_TRUE(page);
                      count = ControlText(page, IDC_SERVICES_COUNT);
                      rows = ListRows(GetDlgItem(page, IDC_SERVICES_LIST));
                      SaveScreenshot(Shot(L"services"));
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    ASSERT_EQ(static_cast<int>(rows.size()), plugins);
    // Only the number before the first space is compared, so "62 services" gives "62".
    EXPECT_EQ(count.substr(0, count.find(L' ')), std::to_wstring(plugins));
    std::set<std::wstring> shown;
    for (const auto& row : rows) {
        ASSERT_FALSE(row.empty());
        EXPECT_FALSE(row[0].empty());
        // A description that appears twice in the first column fails here.
        EXPECT_TRUE(shown.insert(row[0]).second) << "listed twice: " << utf::ToUtf8(row[0]);
    }
    EXPECT_TRUE(shown.count(L"Duck DNS"));

    int choices = 0;
    std::wstring chosen;
    RunWhileModal([&] { sheets.RunAssistant(*tree.List(), nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      ASSERT_TRUE(sheet);
                      const HWND page = WaitForPage(sheet, IDC_WIZARD_SERVICE_LIST);
                      ASSERT_TRUE(page);
                      const HWND list = GetDlgItem(page, IDC_WIZARD_SERVICE_LIST);
                      // Waits until the combo box holds one entry per plug-in before counting and
                      // selecting.
                      WaitForWindow([&]() -> HWND {
                          return SendMessageW(list, CB_GETCOUNT, 0, 0) == plugins ? list : nullptr;
                      });
                      choices = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
                      // A start index of -1 makes CB_SELECTSTRING search the whole list for an
                      // item beginning with the text.
                      SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(L"Hurricane Electric Free DNS"));
                      chosen = WindowText(list);
                      SaveScreenshot(Shot(L"wizard-service"));
                      // Opens the drop-down and pauses so it can be drawn for the screenshot. It
                      // is closed again before Cancel.
                      SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
                      std::this_thread::sleep_for(std::chrono::milliseconds(300));
                      SaveScreenshot(Shot(L"wizard-service-open"));
                      SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    EXPECT_EQ(choices, plugins);
    EXPECT_EQ(chosen, L"Hurricane Electric Free DNS");
}

}  // namespace
