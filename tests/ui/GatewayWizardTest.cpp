// The detection gateways of an adapter's sheet driven as the user would:
// the gateway assistant with the router-page gateway's own assistant, the
// list's Add, Edit and Remove, and the detection test against a router
// status page served by nginx (router-peers.sh). Every page is
// photographed in English and German.

#include <gtest/gtest.h>

#include <fstream>

#include "app/Quorvex.h"
#include "detection/AdapterConnectoid.h"
#include "detection/AdapterGateway.h"
#include "detection/Connections.h"
#include "detection/GatewaySet.h"
#include "detection/HttpGateway.h"
#include "tests/app/EngineServices.h"
#include "tests/ddns/PeersFile.h"
#include "tests/support/RegistrySandbox.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/ConnectionSheets.h"
#include "ui/ItemSheets.h"
#include "ui/QxSetupWindows.h"
#include "ui/UiResources.h"
#include "ui/WizardPage.h"
#include "util/FormatText.h"
#include "util/Resources.h"

using namespace ui_driver;

namespace {

constexpr wchar_t kInstanceId[] = L"{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}";

// The models offered by the router page: Alpha wants Basic authentication,
// Beta its credentials in the URL, Gamma none; Delta has no page.
constexpr char kRouters[] =
    "[Version]\nFileVersion = 1.0.0.1\n"
    "[Routers]\n30 = Gamma 3\n10 = Alpha 1\n20 = Beta 2\n40 = Delta 4\n"
    "[Alpha 1]\nURL = /status.html\nIP = 127.0.0.1\nPort = %PORT%\n"
    "[Beta 2]\nURL = status.html\nAuth = 1\nIP = 10.0.0.138\n"
    "[Gamma 3]\nURL = /open.html\nAuth = 0\nIP = 127.0.0.1\nPort = %PORT%\n"
    "[Delta 4]\nHeader = X: y\n";

struct SheetSearch {
    int controlId;
    HWND found;
};

// The visible sheet of the thread whose current page holds the control.
HWND SheetShowing(DWORD thread, int controlId)
{
    return WaitForWindow([&]() -> HWND {
        SheetSearch search{controlId, nullptr};
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<SheetSearch*>(data);
                const HWND page = IsWindowVisible(window) ? CurrentPage(window) : nullptr;
                if (page && GetDlgItem(page, s->controlId)) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

std::vector<std::wstring> ComboItems(HWND dialog, int id)
{
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

void SelectCombo(HWND dialog, int id, const std::wstring& text)
{
    const HWND combo = GetDlgItem(dialog, id);
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void PostClick(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The text of the next message box of the thread, answered with the button.
std::wstring AnswerMessageBox(DWORD thread, int button = IDOK, const std::wstring& screenshot = L"")
{
    HWND box = nullptr;
    const std::wstring text = WaitForMessageBoxText(thread, &box);
    if (!screenshot.empty()) {
        EXPECT_TRUE(SaveScreenshot(screenshot));
    }
    PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    WaitForWindow([&] { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
    return text;
}

void SelectRow(HWND list, int row)
{
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// An adapter of this computer that has an address (the detection test
// needs one); a made-up one when there is none.
std::unique_ptr<CAdapterConnectoid> MakeAdapter()
{
    std::vector<std::unique_ptr<CConnectoid>> found;
    CAdapterConnectoid::EnumerateAdapters(found);
    for (auto& connection : found) {
        auto* candidate = dynamic_cast<CAdapterConnectoid*>(connection.get());
        std::wstring local;
        if (candidate && candidate->GetLocalAddress(local)) {
            connection.release();
            return std::unique_ptr<CAdapterConnectoid>(candidate);
        }
    }
    return std::make_unique<CAdapterConnectoid>(kInstanceId, L"02-00-4C-4F-4F-50", 0);
}

class GatewayWizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        m_peers = ReadPeersFile(QX_ROUTER_PEERS_FILE);
        ASSERT_FALSE(m_peers.empty()) << "the router pages are not served: " << QX_ROUTER_PEERS_FILE;

        auto set = std::make_unique<CConnections>(engine.GetCycle());
        connections = set.get();
        connections->SetWindow(window.Get());
        connections->SetWindows(&itemSheets);
        engine.SetConnections(std::move(set));
        engine.SetSetupWindows(std::make_unique<CQxSetupWindows>(engine));
        ASSERT_TRUE(engine.Initialize());
        adapter.Attach(connections);

        std::string text = kRouters;
        for (size_t at; (at = text.find("%PORT%")) != std::string::npos;)
            text.replace(at, 6, m_peers.at("http"));
        routersFile = engine.GetProgramDirectory() + L"routers.cfg";
        std::ofstream(routersFile.c_str(), std::ios::binary) << text;
    }
    void TearDown() override
    {
        DeleteFileW(routersFile.c_str());
        adapter.Attach(nullptr);
        WSACleanup();
    }

    std::wstring Peer(const char* name) const
    {
        const std::string& value = m_peers.at(name);
        return std::wstring(value.begin(), value.end());
    }
    std::wstring PageUrl(const wchar_t* path) const { return L"http://127.0.0.1:" + Peer("http") + path; }

    // The adapter's sheet, driven by driver(thread, sheet, general page).
    bool RunAdapterSheet(const std::function<void(DWORD, HWND, HWND)>& driver)
    {
        CConnectionSheets sheets(engine);
        std::optional<bool> confirmed;
        RunWhileModal([&] { confirmed = sheets.EditConnection(adapter, nullptr); },
                      [&](DWORD thread) {
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(thread, L"#32770"); });
                          ASSERT_TRUE(sheet);
                          const HWND general = WaitForPage(sheet, IDC_GATEWAY_LIST);
                          ASSERT_TRUE(general);
                          driver(thread, sheet, general);
                      });
        return confirmed.value_or(false);
    }

    // "Add...": the gateway assistant up to its type page.
    // shots: the suffix of the welcome page's screenshot ("-en" English,
    // "-de" German); none taken without.
    static HWND OpenTypePage(DWORD thread, HWND general, const std::wstring& shots = L"")
    {
        PostClick(general, IDC_GATEWAY_ADD);
        const HWND wizard = SheetShowing(thread, CWizardPage::kBigTitleId);
        EXPECT_TRUE(wizard);
        if (!wizard)
            return nullptr;
        if (!shots.empty()) {
            EXPECT_TRUE(SaveScreenshot(L"GatewayWizard-Welcome" + shots));
        }
        PressSheetButton(wizard, PSBTN_NEXT);
        EXPECT_TRUE(WaitForPage(wizard, IDC_GWWIZ_TYPE));
        return wizard;
    }

    // From the type page: the router-page gateway's assistant.
    static HWND OpenRouterPage(DWORD thread, HWND wizard)
    {
        const HWND type = CurrentPage(wizard);
        SendDlgItemMessageW(type, IDC_GWWIZ_TYPE, CB_SETCURSEL, 2, 0);
        PressSheetButton(wizard, PSBTN_NEXT);
        const HWND http = SheetShowing(thread, IDC_GWWIZ_ROUTER);
        EXPECT_TRUE(http);
        return http;
    }

    CRegistrySandbox registry{L"QuorvexGwWizTest"};
    CQuorvex engine;
    MainWindow window{engine};
    CItemSheets itemSheets{engine};
    CConnections* connections = nullptr;
    std::unique_ptr<CAdapterConnectoid> adapterOwned = MakeAdapter();
    CAdapterConnectoid& adapter = *adapterOwned;
    std::wstring routersFile;
    std::map<std::string, std::string> m_peers;
};

TEST_F(GatewayWizardTest, ModelWithBasicAuthenticationIsAddedAndTestedAgainstItsPage)
{
    std::vector<std::wstring> types;
    std::vector<std::wstring> models;
    std::wstring modelShown;
    std::wstring composed;
    bool requiredLocked = false;
    bool clearTextOpen = false;
    std::vector<std::vector<std::wstring>> rows;
    std::wstring tip;
    std::wstring detected;
    const bool confirmed = RunAdapterSheet([&](DWORD thread, HWND sheet, HWND general) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, IDC_GATEWAY_EDIT)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, IDC_GATEWAY_REMOVE)));
        const HWND wizard = OpenTypePage(thread, general, L"-en");
        ASSERT_TRUE(wizard);
        types = ComboItems(CurrentPage(wizard), IDC_GWWIZ_TYPE);
        EXPECT_TRUE(SaveScreenshot(L"GatewayWizard-Type"));
        const HWND http = OpenRouterPage(thread, wizard);
        ASSERT_TRUE(http);
        HWND page = CurrentPage(http);
        models = ComboItems(page, IDC_GWWIZ_MODEL);
        modelShown = ControlText(page, IDC_GWWIZ_MODEL);
        SelectCombo(page, IDC_GWWIZ_MODEL, L"Alpha 1");
        composed = ControlText(page, IDC_GWWIZ_URL);
        EXPECT_TRUE(SaveScreenshot(L"HttpGateway-Router"));
        PressSheetButton(http, PSBTN_NEXT);
        page = WaitForPage(http, IDC_GWWIZ_LOGIN);
        ASSERT_TRUE(page);
        requiredLocked = IsDlgButtonChecked(page, IDC_GWWIZ_AUTH_REQUIRED) == BST_CHECKED &&
                         !IsWindowEnabled(GetDlgItem(page, IDC_GWWIZ_AUTH_REQUIRED));
        clearTextOpen = IsWindowEnabled(GetDlgItem(page, IDC_GWWIZ_CLEAR_TEXT)) != FALSE;
        SetControlText(page, IDC_GWWIZ_LOGIN, Peer("user"));
        SetControlText(page, IDC_GWWIZ_PASSWORD, Peer("password"));
        EXPECT_TRUE(SaveScreenshot(L"HttpGateway-Auth"));
        PressSheetButton(http, PSBTN_FINISH);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == wizard);
        EXPECT_TRUE(SaveScreenshot(L"GatewayWizard-Done"));
        PressSheetButton(wizard, PSBTN_FINISH);

        const HWND list = GetDlgItem(general, IDC_GATEWAY_LIST);
        WaitForWindow([&] { return ListView_GetItemCount(list) == 1 ? list : nullptr; });
        rows = ListRows(list);
        SelectRow(list, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, IDC_GATEWAY_EDIT)));
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-Gateways"));

        // The test finds the router's address (the private one the page
        // shows first does not count).
        PostClick(general, IDC_GATEWAY_TEST);
        detected = AnswerMessageBox(thread, IDOK, L"AdapterSheet-TestResult");
        PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(types, (std::vector<std::wstring>{LoadResourceString(IDS_GATEWAY_ADAPTER),
                                                LoadResourceString(IDS_GATEWAY_MODEM),
                                                LoadResourceString(IDS_GATEWAY_HTTP),
                                                LoadResourceString(IDS_GATEWAY_SNMP),
                                                LoadResourceString(IDS_GATEWAY_UPNP)}))
        << "UPnP is offered: the program's own device finder can always be made";
    // Sorted, without the model that has no page; the first one chosen.
    EXPECT_EQ(models, (std::vector<std::wstring>{L"Alpha 1", L"Beta 2", L"Gamma 3"}));
    EXPECT_EQ(modelShown, L"Alpha 1");
    EXPECT_EQ(composed, PageUrl(L"/status.html"));
    EXPECT_TRUE(requiredLocked);
    EXPECT_TRUE(clearTextOpen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"127.0.0.1", L"Alpha 1"}));
    std::wstring local;
    if (adapter.GetLocalAddress(local))
        EXPECT_EQ(detected, FormatText(LoadResourceString(IDS_DETECTED_ADDRESS).c_str(), L"81.2.3.4"));
    else   // no adapter with an address on this computer
        EXPECT_EQ(detected, LoadResourceString(IDS_DETECTION_FAILED));
    EXPECT_TRUE(confirmed);

    const auto& gateways = adapter.GetGateways().GetGateways();
    ASSERT_EQ(gateways.size(), 1u);
    ASSERT_EQ(gateways[0]->GetType(), CGateway::kHttp);
    const CHttpGateway::Settings settings = static_cast<CHttpGateway&>(*gateways[0]).GetSettings();
    EXPECT_EQ(settings.id, 10);
    EXPECT_EQ(settings.device, L"Alpha 1");
    EXPECT_EQ(settings.url, PageUrl(L"/status.html"));
    EXPECT_EQ(settings.login, Peer("user"));
    EXPECT_EQ(settings.password, Peer("password"));
    EXPECT_FALSE(settings.clearTextAuth);
    EXPECT_TRUE(gateways[0]->IsInSet());
}

TEST_F(GatewayWizardTest, CustomUrlMustResolveAndModelWithoutLoginFinishesOnTheRouterPage)
{
    std::wstring refusal;
    bool requiredFree = false;
    std::vector<std::vector<std::wstring>> rows;
    RunAdapterSheet([&](DWORD thread, HWND sheet, HWND general) {
        // A page of the user's own: the URL must name a host that exists.
        HWND wizard = OpenTypePage(thread, general);
        ASSERT_TRUE(wizard);
        HWND http = OpenRouterPage(thread, wizard);
        ASSERT_TRUE(http);
        HWND page = CurrentPage(http);
        SetCheck(page, IDC_GWWIZ_ROUTER, false);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_GWWIZ_MODEL)));
        SetControlText(page, IDC_GWWIZ_URL, L"http://no-such-host.invalid/s");
        PressSheetButton(http, PSBTN_NEXT);
        refusal = AnswerMessageBox(thread, IDOK, L"HttpGateway-InvalidUrl");
        EXPECT_EQ(CurrentPage(http), page);
        SetControlText(page, IDC_GWWIZ_URL, L"127.0.0.1:" + Peer("http") + L"/open.html");
        PressSheetButton(http, PSBTN_NEXT);
        page = WaitForPage(http, IDC_GWWIZ_LOGIN);
        ASSERT_TRUE(page);
        requiredFree = IsDlgButtonChecked(page, IDC_GWWIZ_AUTH_REQUIRED) == BST_UNCHECKED &&
                       IsWindowEnabled(GetDlgItem(page, IDC_GWWIZ_AUTH_REQUIRED));
        PressSheetButton(http, PSBTN_FINISH);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == wizard);
        PressSheetButton(wizard, PSBTN_FINISH);
        const HWND list = GetDlgItem(general, IDC_GATEWAY_LIST);
        // The next "Add..." only once this assistant has closed: until then
        // its last page is the one the next search would find.
        WaitForWindow([&] { return IsWindow(wizard) ? nullptr : list; });

        // A model without credentials ends its assistant on the router
        // page. Its router is the same device (127.0.0.1) as the page
        // listed first: the later row goes.
        wizard = OpenTypePage(thread, general);
        ASSERT_TRUE(wizard);
        http = OpenRouterPage(thread, wizard);
        ASSERT_TRUE(http);
        SelectCombo(CurrentPage(http), IDC_GWWIZ_MODEL, L"Gamma 3");
        PressSheetButton(http, PSBTN_NEXT);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == wizard);
        PressSheetButton(wizard, PSBTN_FINISH);
        WaitForWindow([&] { return IsWindow(wizard) ? nullptr : list; });
        rows = ListRows(list);
        PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(refusal, LoadResourceString(IDS_INVALID_SCRIPT_URL));
    EXPECT_TRUE(requiredFree);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"127.0.0.1", LoadResourceString(IDS_CUSTOM_DETECTION_SCRIPT)}));

    const auto& gateways = adapter.GetGateways().GetGateways();
    ASSERT_EQ(gateways.size(), 1u);
    const CHttpGateway::Settings settings = static_cast<CHttpGateway&>(*gateways[0]).GetSettings();
    EXPECT_EQ(settings.id, 0);
    EXPECT_EQ(settings.url, L"http://127.0.0.1:" + Peer("http") + L"/open.html");
    EXPECT_EQ(settings.login, L"");
}

TEST_F(GatewayWizardTest, EditRemoveAndModemChoiceWorkOnTheCopyUntilOk)
{
    auto existing = std::make_unique<CHttpGateway>(&adapter);
    CHttpGateway::Settings settings;
    settings.id = 20;
    settings.device = L"Beta 2";
    settings.url = L"http://10.0.0.138/status.html";
    settings.login = L"admin";
    settings.password = L"old";
    settings.clearTextAuth = true;
    existing->SetSettings(settings);
    CHttpGateway* edited = existing.get();
    adapter.GetGateways().Add(std::move(existing));
    adapter.GetGateways().Add(std::make_unique<CAdapterGateway>(&adapter));

    std::wstring hostShown;
    bool clearTextLocked = false;
    std::wstring passwordAfterEdit;
    std::wstring question;
    int rowsAfterRemove = -1;
    int rowsAfterModem = -1;
    RunAdapterSheet([&](DWORD thread, HWND sheet, HWND general) {
        const HWND list = GetDlgItem(general, IDC_GATEWAY_LIST);
        SelectRow(list, 0);
        PostClick(general, IDC_GATEWAY_EDIT);
        const HWND wizard = SheetShowing(thread, CWizardPage::kBigTitleId);
        ASSERT_TRUE(wizard);
        PressSheetButton(wizard, PSBTN_NEXT);
        const HWND http = SheetShowing(thread, IDC_GWWIZ_ROUTER);
        ASSERT_TRUE(http);
        HWND page = CurrentPage(http);
        hostShown = ControlText(page, IDC_GWWIZ_HOST);
        PressSheetButton(http, PSBTN_NEXT);
        page = WaitForPage(http, IDC_GWWIZ_LOGIN);
        ASSERT_TRUE(page);
        clearTextLocked = IsDlgButtonChecked(page, IDC_GWWIZ_CLEAR_TEXT) == BST_CHECKED &&
                          !IsWindowEnabled(GetDlgItem(page, IDC_GWWIZ_CLEAR_TEXT));
        SetControlText(page, IDC_GWWIZ_PASSWORD, L"new");
        PressSheetButton(http, PSBTN_FINISH);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == wizard);
        PressSheetButton(wizard, PSBTN_FINISH);
        WaitForWindow([&] { return IsWindow(wizard) ? nullptr : list; });
        passwordAfterEdit = edited->GetSettings().password;

        // Remove asks first.
        SelectRow(list, 1);
        PostClick(general, IDC_GATEWAY_REMOVE);
        question = AnswerMessageBox(thread, IDYES);
        rowsAfterRemove = ListView_GetItemCount(list);

        // A modem empties the list: the built-in detection is used.
        const HWND type = OpenTypePage(thread, general);
        ASSERT_TRUE(type);
        SendDlgItemMessageW(CurrentPage(type), IDC_GWWIZ_TYPE, CB_SETCURSEL, 1, 0);
        PressSheetButton(type, PSBTN_NEXT);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == type);
        PressSheetButton(type, PSBTN_FINISH);
        WaitForWindow([&] { return ListView_GetItemCount(list) == 0 ? list : nullptr; });
        rowsAfterModem = ListView_GetItemCount(list);
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-NoGateways"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(hostShown, L"10.0.0.138");
    EXPECT_TRUE(clearTextLocked);
    EXPECT_EQ(passwordAfterEdit, L"new");
    EXPECT_EQ(question, LoadResourceString(IDS_CONFIRM_DELETE));
    EXPECT_EQ(rowsAfterRemove, 1);
    EXPECT_EQ(rowsAfterModem, 0);
    // Cancelled: the set keeps its gateways, and the edited one what it had.
    EXPECT_EQ(adapter.GetGateways().GetGateways().size(), 2u);
    EXPECT_EQ(edited->GetSettings().password, L"old");
}

TEST_F(GatewayWizardTest, RemoteRouterAddedWithoutVisitingOptionsStillRaisesAShortInterval)
{
    adapter.SetCheck(true, 60);
    std::wstring warning;
    std::wstring customUrl;
    const bool confirmed = RunAdapterSheet([&](DWORD thread, HWND sheet, HWND general) {
        const HWND wizard = OpenTypePage(thread, general);
        ASSERT_TRUE(wizard);
        const HWND http = OpenRouterPage(thread, wizard);
        ASSERT_TRUE(http);
        const HWND page = CurrentPage(http);
        SetCheck(page, IDC_GWWIZ_ROUTER, false);
        SetControlText(page, IDC_GWWIZ_URL, L"198.51.100.1/status");
        PressSheetButton(http, PSBTN_NEXT);
        ASSERT_TRUE(WaitForPage(http, IDC_GWWIZ_LOGIN));
        PressSheetButton(http, PSBTN_FINISH);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == wizard);
        PressSheetButton(wizard, PSBTN_FINISH);
        const HWND list = GetDlgItem(general, IDC_GATEWAY_LIST);
        WaitForWindow([&] { return ListView_GetItemCount(list) == 1 ? list : nullptr; });
        // The page on a public address needs the remote minimum: the
        // Options page comes to the front and says so.
        PressSheetButton(sheet, PSBTN_OK);
        warning = AnswerMessageBox(thread);
        PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(warning, FormatText(LoadResourceString(IDS_INTERVAL_TOO_SHORT).c_str(), 10));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(adapter.GetCheckDelay(), 600u);
    ASSERT_EQ(adapter.GetGateways().GetGateways().size(), 1u);
    EXPECT_EQ(static_cast<CHttpGateway&>(*adapter.GetGateways().GetGateways()[0]).GetSettings().url,
              L"http://198.51.100.1/status");
    EXPECT_FALSE(adapter.GetGateways().AllLocal());
}

TEST_F(GatewayWizardTest, GermanPages)
{
    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    std::wstring label;
    RunAdapterSheet([&](DWORD thread, HWND sheet, HWND general) {
        const HWND wizard = OpenTypePage(thread, general, L"-de");
        ASSERT_TRUE(wizard);
        label = ControlText(CurrentPage(wizard), IDC_GWWIZ_TYPE_LABEL);
        EXPECT_TRUE(SaveScreenshot(L"GatewayWizard-Type-de"));
        const HWND http = OpenRouterPage(thread, wizard);
        ASSERT_TRUE(http);
        EXPECT_TRUE(SaveScreenshot(L"HttpGateway-Router-de"));
        PressSheetButton(http, PSBTN_NEXT);
        ASSERT_TRUE(WaitForPage(http, IDC_GWWIZ_LOGIN));
        EXPECT_TRUE(SaveScreenshot(L"HttpGateway-Auth-de"));
        PressSheetButton(http, PSBTN_FINISH);
        ASSERT_TRUE(SheetShowing(thread, CWizardPage::kBigTitleId) == wizard);
        EXPECT_TRUE(SaveScreenshot(L"GatewayWizard-Done-de"));
        PressSheetButton(wizard, PSBTN_FINISH);
        WaitForWindow([&] { return IsWindow(wizard) ? nullptr : sheet; });
        EXPECT_TRUE(SaveScreenshot(L"AdapterSheet-Gateways-de"));
        PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(label, L"&Die externe IP-Adresse ist zugewiesen an:");
}

}  // namespace
