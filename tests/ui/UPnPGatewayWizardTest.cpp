// The UPnP gateway's assistant page driven as the user would, with a
// finder the test plays the devices' announcements through (from another
// thread, as a real finder does), photographed in English and German; and
// the assistant as the gateway list opens it, with the real finder.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "app/Quorvex.h"
#include "config/Registry.h"
#include "detection/UPnPGateway.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/ConnectionSheets.h"
#include "ui/UPnPGatewayWizardPage.h"
#include "ui/UiResources.h"
#include "ui/WizardSheet.h"
#include "util/Resources.h"

using namespace ui_driver;

namespace {

// A device with fixed identity strings and no children or services, so the page sees only its UDN,
// model and URL.
class FakeDevice : public IQxUPnPDevice {
public:
    FakeDevice(std::wstring udn, std::wstring model, std::wstring url)
        : m_udn(std::move(udn)), m_model(std::move(model)), m_url(std::move(url))
    {
    }
    std::wstring UniqueDeviceName() const override { return m_udn; }
    std::wstring ModelName() const override { return m_model; }
    std::wstring PresentationURL() const override { return m_url; }
    bool HasChildren() const override { return false; }
    std::vector<std::shared_ptr<IQxUPnPDevice>> Children() const override { return {}; }
    std::vector<std::shared_ptr<IQxUPnPService>> Services() const override { return {}; }

private:
    std::wstring m_udn, m_model, m_url;
};

// The search the page started; the driver plays the network through it.
struct Network {
    std::mutex lock;
    IQxUPnPDeviceFinderCallback* callback = nullptr;
    LONG handle = 0;
    std::wstring target;
    // Atomic because the page's side writes it while the test reads it afterwards.
    std::atomic<int> cancelled{0};

    void Add(const wchar_t* udn, const wchar_t* model, const wchar_t* url)
    {
        std::lock_guard guard(lock);
        callback->DeviceAdded(handle, std::make_shared<FakeDevice>(udn, model, url));
    }
    void Remove(const wchar_t* udn)
    {
        std::lock_guard guard(lock);
        callback->DeviceRemoved(handle, udn);
    }
    void Complete()
    {
        std::lock_guard guard(lock);
        callback->SearchComplete(handle);
    }
};

class NetworkFinder : public IQxUPnPDeviceFinder {
public:
    explicit NetworkFinder(Network& network) : m_network(network) {}
    // Records the search target and callback and hands out handle 7, which every callback sends
    // back. StartAsyncFind does nothing, so devices arrive only when the test plays them.
    HRESULT CreateAsyncFind(const std::wstring& target, DWORD, IQxUPnPDeviceFinderCallback* callback,
                            LONG& handle) override
    {
        std::lock_guard guard(m_network.lock);
        m_network.target = target;
        m_network.callback = callback;
        handle = m_network.handle = 7;
        return S_OK;
    }
    HRESULT StartAsyncFind(LONG) override { return S_OK; }
    HRESULT CancelAsyncFind(LONG) override
    {
        ++m_network.cancelled;
        return S_OK;
    }

private:
    Network& m_network;
};

class UPnPGatewayWizardTest : public testing::Test {
protected:
    // Runs the page in an assistant; the driver gets the page and the sheet.
    INT_PTR RunPage(const std::function<void(HWND, HWND)>& driver)
    {
        // The page starts with an old UDN, name and host, so a cancelled run can be checked to
        // keep them. Each finder it creates reaches the fixture's network.
        page = std::make_unique<CUPnPGatewayWizardPage>(L"uuid:old", L"Old", L"10.0.0.1", [this] {
            return std::make_unique<NetworkFinder>(network);
        });
        CWizardSheet sheet(0);
        sheet.AddPage(*page);
        INT_PTR result = 0;
        // The driver waits first for the sheet window and then for the page holding the device
        // list before it acts.
        RunWhileModal([&] { result = sheet.DoModal(nullptr); },
                      [&](DWORD) {
                          const HWND window = WaitForWindow([&] { return sheet.GetHwnd(); });
                          ASSERT_TRUE(window);
                          const HWND shown = WaitForPage(window, IDC_UPNP_DEVICE_LIST);
                          ASSERT_TRUE(shown);
                          driver(shown, window);
                      });
        return result;
    }

    static bool NextEnabled(HWND sheet)
    {
        return IsWindowEnabled(GetDlgItem(sheet, CWizardSheet::kNextButtonId)) != FALSE;
    }
    // The rows once there are that many.
    static std::vector<std::vector<std::wstring>> RowsWhen(HWND page, std::size_t count)
    {
        const HWND list = GetDlgItem(page, IDC_UPNP_DEVICE_LIST);
        // WaitForWindow's result is ignored: on timeout the rows that are there are returned, and
        // the caller's size check fails.
        WaitForWindow([&] { return ListView_GetItemCount(list) == static_cast<int>(count) ? list : nullptr; });
        return ListRows(list);
    }
    static int SelectedRow(HWND page)
    {
        return ListView_GetNextItem(GetDlgItem(page, IDC_UPNP_DEVICE_LIST), -1, LVNI_SELECTED);
    }

    // Declared before network and page, so it is destroyed after them and the page's registry
    // writes stay in the sandbox.
    CRegistrySandbox sandbox{L"QxUPnPWizard"};
    Network network;
    std::unique_ptr<CUPnPGatewayWizardPage> page;
};

TEST_F(UPnPGatewayWizardTest, TheListFollowsTheDevicesAndNextTakesTheSelectedOne)
{
    // UseUDN starts at 0 so the run can show the page setting it to 1.
    CRegistry::WriteNumber(L"Options", L"UseUDN", 0);
    const INT_PTR result = RunPage([&](HWND shown, HWND sheet) {
        EXPECT_EQ(ListColumnCount(GetDlgItem(shown, IDC_UPNP_DEVICE_LIST)), 2);
        // (The sheet may enable Next for a moment while it shows the page.)
        EXPECT_TRUE(WaitForWindow([&] { return NextEnabled(sheet) ? nullptr : sheet; }))
            << "no Next without a device";
        // The pause lets the searching state paint before the screenshot.
        PumpFor(std::chrono::milliseconds(200));
        EXPECT_TRUE(SaveScreenshot(L"UPnPGatewayPage-Searching"));

        network.Add(L"uuid:a", L"Router A", L"http://192.168.1.1:80/");
        auto rows = RowsWhen(shown, 1);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"192.168.1.1", L"Router A"}));
        EXPECT_EQ(SelectedRow(shown), 0);
        EXPECT_TRUE(WaitForWindow([&] { return NextEnabled(sheet) ? sheet : nullptr; }));

        // A new device goes on top; one that announces itself again
        // replaces its row; one without a presentation URL shows "(Default)".
        network.Add(L"uuid:b", L"Router B", L"");
        RowsWhen(shown, 2);
        // The UDN matches without regard to case, so this replaces the first device's row. The
        // count stays 2, so the sleep keeps RowsWhen from returning the old rows at once.
        network.Add(L"UUID:A", L"Router A2", L"http://192.168.1.2/");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        rows = RowsWhen(shown, 2);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"192.168.1.2", L"Router A2"}));
        EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"(Default)", L"Router B"}));
        EXPECT_TRUE(SaveScreenshot(L"UPnPGatewayPage"));

        // The selected device leaves: the first row is selected instead.
        ListView_SetItemState(GetDlgItem(shown, IDC_UPNP_DEVICE_LIST), 1, LVIS_SELECTED, LVIS_SELECTED);
        network.Remove(L"uuid:b");
        rows = RowsWhen(shown, 1);
        EXPECT_EQ(rows.at(0).at(1), L"Router A2");
        EXPECT_EQ(SelectedRow(shown), 0);

        network.Add(L"uuid:c", L"Router C", L"http://[fe80::1]:5000/");
        RowsWhen(shown, 2);
        // Router C goes on top, so row 1 is Router A2 again, and that is the row Next takes.
        ListView_SetItemState(GetDlgItem(shown, IDC_UPNP_DEVICE_LIST), 1, LVIS_SELECTED, LVIS_SELECTED);
        PressSheetButton(sheet, PSBTN_NEXT);
    });
    EXPECT_EQ(result, CWizardSheet::kFinished);
    EXPECT_EQ(network.target, CUPnPGateway::kInternetGatewayDevice);
    EXPECT_EQ(page->GetUdn(), L"UUID:A");
    EXPECT_EQ(page->GetName(), L"Router A2");
    // The host is cut from the presentation URL without scheme or port.
    EXPECT_EQ(page->GetHost(), L"192.168.1.2");
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"UseUDN", 9), 1u) << "chosen among several devices";
    // Finishing ends the search exactly once.
    EXPECT_EQ(network.cancelled, 1) << "the page's search ends with it";
}

TEST_F(UPnPGatewayWizardTest, ASingleDeviceLeavesTheGatewayUnbound)
{
    // UseUDN starts at 1 and is expected to go to 0 when only one device was offered.
    CRegistry::WriteNumber(L"Options", L"UseUDN", 1);
    const INT_PTR result = RunPage([&](HWND shown, HWND sheet) {
        network.Add(L"uuid:only", L"Only", L"http://192.168.1.1/");
        RowsWhen(shown, 1);
        WaitForWindow([&] { return NextEnabled(sheet) ? sheet : nullptr; });
        PressSheetButton(sheet, PSBTN_NEXT);
    });
    EXPECT_EQ(result, CWizardSheet::kFinished);
    EXPECT_EQ(page->GetUdn(), L"uuid:only");
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"UseUDN", 9), 0u);
}

TEST_F(UPnPGatewayWizardTest, AnEmptyListSaysTheSearchFoundNothingAndCancelKeepsTheGateway)
{
    CRegistry::WriteNumber(L"Options", L"UseUDN", 1);
    const INT_PTR result = RunPage([&](HWND, HWND sheet) {
        // The search ends with no device: the list stays empty, and Next stays disabled.
        network.Complete();
        PumpFor(std::chrono::milliseconds(300));
        EXPECT_FALSE(NextEnabled(sheet));
        EXPECT_TRUE(SaveScreenshot(L"UPnPGatewayPage-None"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(result, CWizardSheet::kCancelled);
    // Cancelling keeps the page's old UDN and leaves UseUDN untouched.
    EXPECT_EQ(page->GetUdn(), L"uuid:old");
    EXPECT_EQ(CRegistry::ReadNumber(L"Options", L"UseUDN", 9), 1u);
}

TEST_F(UPnPGatewayWizardTest, GermanWindows)
{
    // The German resources stay loaded for the whole test, so both runs show German text.
    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    RunPage([&](HWND shown, HWND sheet) {
        PumpFor(std::chrono::milliseconds(200));
        EXPECT_TRUE(SaveScreenshot(L"UPnPGatewayPage-Searching-de"));
        network.Add(L"uuid:a", L"Router A", L"http://192.168.1.1/");
        network.Add(L"uuid:b", L"Router B", L"");
        RowsWhen(shown, 2);
        // Router B was added last and has no URL, so its row shows the German default label.
        EXPECT_EQ(ListRows(GetDlgItem(shown, IDC_UPNP_DEVICE_LIST)).at(0).at(0), L"(Standard)");
        PumpFor(std::chrono::milliseconds(200));
        EXPECT_TRUE(SaveScreenshot(L"UPnPGatewayPage-de"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    // A second run with a fresh page photographs the empty result in German.
    RunPage([&](HWND, HWND sheet) {
        network.Complete();
        PumpFor(std::chrono::milliseconds(300));
        EXPECT_TRUE(SaveScreenshot(L"UPnPGatewayPage-None-de"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
}

// The gateway list opens the assistant of a UPnP gateway through the
// connection sheets (searching with the gateway's finder): finishing takes
// the chosen device, cancelling leaves the gateway as it was.
TEST(UPnPGatewayAssistant, OpensFromTheConnectionSheetsWithTheGatewaysFinder)
{
    CRegistrySandbox sandbox(L"QxUPnPWizard");
    CQuorvex engine;
    CConnectionSheets sheets(engine);
    Network network;
    // The assistant searches with the gateway's own finder factory, so the test's network reaches
    // it. The first argument is null here.
    CUPnPGateway gateway(nullptr, [&] { return std::make_unique<NetworkFinder>(network); });
    gateway.SetUdn(L"uuid:kept");
    // The same gateway is cancelled first and then finished, so the finishing run starts from the
    // kept state.
    for (const bool finish : {false, true}) {
        std::optional<int> result;
        RunWhileModal([&] { result = sheets.RunGatewayWizard(gateway, nullptr); },
                      [&](DWORD thread) {
                          // The sheet is found as a dialog-class window of the modal thread.
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                          ASSERT_TRUE(sheet);
                          const HWND page = WaitForPage(sheet, IDC_UPNP_DEVICE_LIST);
                          ASSERT_TRUE(page);
                          if (finish) {
                              network.Add(L"uuid:new", L"New Router", L"http://192.168.9.1/");
                              WaitForWindow([&] {
                                  return IsWindowEnabled(GetDlgItem(sheet, CWizardSheet::kNextButtonId)) ? sheet
                                                                                                         : nullptr;
                              });
                              PressSheetButton(sheet, PSBTN_NEXT);
                          } else {
                              PressSheetButton(sheet, PSBTN_CANCEL);
                          }
                      });
        if (!finish) {
            EXPECT_EQ(result, CWizardSheet::kCancelled);
            EXPECT_EQ(gateway.GetUdn(), L"uuid:kept");
            // A cancel leaves the name as the test expects it before any device was chosen.
            EXPECT_EQ(gateway.GetName(), L"InternetGatewayDevice");
        } else {
            EXPECT_EQ(result, CWizardSheet::kFinished);
            EXPECT_EQ(gateway.GetUdn(), L"uuid:new");
            EXPECT_EQ(gateway.GetName(), L"New Router");
            // Finishing copies the device's UDN, model name and URL host into the gateway.
            EXPECT_EQ(gateway.GetAddressText(), L"192.168.9.1");
        }
    }
}

}  // namespace
