// The dynamic DNS sheets and assistant on real items of a small plug-in:
// a wrong value shows its message and keeps the sheet open, OK stores,
// Cancel changes nothing; the assistant creates an account with a host,
// refuses a host beyond the service's limit, and a cancelled run leaves
// the configuration as it was. Every page and step is photographed in
// English and in German.

#include "ui/DdnsSheets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ddns/Host.h"
#include "config/Registry.h"
#include "tests/ddns/HostFixture.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "ui/UiResources.h"
#include "ui/WizardSheet.h"
#include "util/Resources.h"

using namespace ui_driver;
using namespace host_test;

namespace {

// Runs every test twice, in English (false) and German (true). Each fixture starts from a fake
// environment with three plug-ins and one Fictional service holding account Family with host Home.
class DdnsSheets : public testing::TestWithParam<bool> {
protected:
    DdnsSheets()
    {
        // MaxHostNames=1 lets Family's one host fill its account. The [Dynamic-Common] settings
        // yield the five parameter rows: record (number), wild (boolean), mx (cname), zone (list),
        // note (string). The [Strings] section gives labels and a description.
        environment.WritePlugin(
            L"fictional.dns",
            HttpPlugin(L"Fictional", L"http://members.fictional.test:8245/nic/update",
                       L"Description=Fictional Dynamic DNS\nMaxHostNames=1\n",
                       L"*owndomain=both\n"
                       L"[Dynamic-Common]\nhost=%hostname\nrecord=12,number\nwild=*on|off,boolean\n"
                       L"mx=%ipaddr,cname\nzone=east|*west|north,list\nnote=hello,string\n"
                       L"[Strings]\nrecord=Record ID,The number of the record on your account page.\n"
                       L"wild=Wildcard\nmx=Mail exchanger\n"));
        // A raw plug-in whose [Dynamic] server and port are shown on its service page; no account
        // is made for it, so the assistant can only offer a new one.
        environment.WritePlugin(L"scripted.dns",
                                L"[Version]\nSignature=\"$Windows NT$\"\n[Service]\nName=Scripted\n"
                                L"WebSite=http://s.test/\nAccount=http://s.test/a\nTransport=2\nEnablePort=1\n"
                                L"[Dynamic]\nServer=update.s.test\nPort=3495\nScript=HELLO<cr>,OK\n"
                                L"[Domains]\n*owndomain=dynamic\n");
        // Advanced=1 makes the assistant show its notice and open the host's own sheet at the
        // parameters page.
        environment.WritePlugin(L"advanced.dns",
                                HttpPlugin(L"Advanced", L"http://advanced.test/update", L"Advanced=1\n",
                                           L"[Dynamic-Common]\nrecordid=,string\n"));
        // Only Fictional gets a service item here; the other plug-ins are still listed by the
        // services page and the assistant.
        service = tree.List()->AddService(L"Fictional", L"");
        // AppendChild takes ownership and returns the stored child, which is cast back to its
        // known type and kept as a raw pointer.
        family = static_cast<CDdnsAccount*>(service->AppendChild(std::make_unique<CDdnsAccount>(service, L"Family")));
        family->SetLogin(L"family");
        family->SetPassword(L"pw");
        std::unique_ptr<CHost> made = family->CreateHost(L"Home");
        made->SetHostName(L"home");
        made->SetDomain(L"fictional.test");
        // The domain is normalized after it is set, before the host joins the tree.
        made->NormalizeDomain();
        host = static_cast<CHost*>(family->AppendChild(std::move(made)));
        // German resources are loaded only for the German run and stay loaded for the fixture's
        // lifetime.
        if (GetParam())
            german = std::make_unique<CGermanResources>();
    }

    // The name of a screenshot in this test's language.
    std::wstring Shot(const std::wstring& name) const { return L"ddns-" + name + (GetParam() ? L"-de" : L"-en"); }

    static HWND WaitForSheet(DWORD uiThread)
    {
        // Every sheet and message box is a standard dialog; this waits for the first one the UI
        // thread shows.
        return WaitForWindow([uiThread] { return FindThreadWindow(uiThread, L"#32770"); });
    }

    // Answers the message box the thread shows and gives its text.
    static std::wstring AnswerMessage(DWORD uiThread, int button = IDOK)
    {
        HWND box = nullptr;
        // Returns the box's handle in box, or leaves it null when none appeared.
        const std::wstring text = WaitForMessageBoxText(uiThread, &box);
        // Posted rather than sent, so the test thread is not held inside the modal message box
        // loop.
        if (box)
            PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        // WaitForWindow waits for a non-null handle, so the desktop window is returned as a marker
        // once the box is gone.
        WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
        return text;
    }

    static int ComboCount(HWND page, int id)
    {
        return static_cast<int>(SendMessageW(GetDlgItem(page, id), CB_GETCOUNT, 0, 0));
    }

    // The number of plug-ins written by the fixture; the service list and the services page must
    // each show this many.
    static constexpr int kPlugins = 3;

    // On the assistant's first page: waits until every plug-in is listed,
    // chooses the service (photographed when a name is given) and goes on;
    // false when the page or its list did not come.
    bool ChooseService(HWND sheet, const wchar_t* name, const std::wstring& shot = L"") const
    {
        // The combo may be filled after the page appears, so selection waits until all three
        // entries are present; otherwise CB_SELECTSTRING could miss the service.
        const HWND page = WaitForPage(sheet, IDC_WIZARD_SERVICE_LIST);
        if (!page || !WaitForWindow([&]() -> HWND {
                return ComboCount(page, IDC_WIZARD_SERVICE_LIST) == kPlugins ? page : nullptr;
            }))
            return false;
        // CB_SELECTSTRING with -1 searches the whole list and selects the first entry whose text
        // begins with name, ignoring case.
        SendMessageW(GetDlgItem(page, IDC_WIZARD_SERVICE_LIST), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(name));
        if (!shot.empty())
            SaveScreenshot(Shot(shot));
        PressSheetButton(sheet, PSBTN_NEXT);
        return true;
    }

    // Declared before tree, which is built from it, because members are constructed in declaration
    // order.
    FakeEnvironment environment;
    DdnsTree tree{environment};
    CDdnsService* service = nullptr;
    CDdnsAccount* family = nullptr;
    CHost* host = nullptr;
    std::unique_ptr<CGermanResources> german;
    CDdnsSheets sheets;
};

// The name lambda gives readable suffixes ("English", "German") instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(Languages, DdnsSheets, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "German" : "English"; });

TEST_P(DdnsSheets, HostSheetRefusesAnEmptyScreenNameAndStoresOnOk)
{
    if (GetParam())
        ASSERT_TRUE(german->IsLoaded());
    std::optional<bool> confirmed;
    std::wstring refusal;
    std::wstring fqdn;
    // EditProperties returns no value for items it does not handle, so has_value tells a handled
    // sheet from a passed-over one.
    RunWhileModal([&] { confirmed = sheets.EditProperties(*host, 0, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      ASSERT_TRUE(sheet);
                      HWND page = WaitForPage(sheet, IDC_HOST_SCREEN_NAME);
                      ASSERT_TRUE(page);
                      SaveScreenshot(Shot(L"host-general"));
                      // With an empty screen name, OK shows a message and leaves the sheet open,
                      // so the same page can be corrected afterwards.
                      SetControlText(page, IDC_HOST_SCREEN_NAME, L"");
                      PressSheetButton(sheet, PSBTN_OK);
                      refusal = AnswerMessage(ui);
                      SetControlText(page, IDC_HOST_SCREEN_NAME, L"Cottage");
                      SetControlText(page, IDC_HOST_NAME, L"cottage.fictional.test");
                      // The preview joins the name as typed with the domain, so it reads
                      // "cottage.fictional.test.fictional.test"; the cut happens only when OK
                      // stores it.
                      fqdn = ControlText(page, IDC_HOST_FQDN);
                      // Switching pages with PropSheet_SetCurSel makes the sheet create the
                      // parameters page.
                      PropSheet_SetCurSel(sheet, nullptr, 1);
                      ASSERT_TRUE(WaitForPage(sheet, IDC_HOST_PARAMETERS));
                      SaveScreenshot(Shot(L"host-parameters"));
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    EXPECT_EQ(refusal, LoadResourceString(IDS_SCREEN_NAME_BLANK));
    EXPECT_EQ(fqdn, L"cottage.fictional.test.fictional.test");
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_TRUE(*confirmed);
    EXPECT_EQ(host->GetLiteralName(), L"Cottage");
    // The typed ".fictional.test" was removed because it equals the service domain.
    EXPECT_EQ(host->GetHostName(), L"cottage");   // cut at the service domain
    EXPECT_EQ(host->GetDomain(), L"fictional.test");
}

TEST_P(DdnsSheets, OwnDomainIsTypedOverTheListAndAnIncompleteAddressIsRefused)
{
    // Scripted lists its own domain as dynamic, so its host's domain is typed into an edit box
    // rather than chosen from the list.
    CDdnsService* scripted = tree.List()->AddService(L"Scripted", L"");
    ASSERT_TRUE(scripted);
    auto* account =
        static_cast<CDdnsAccount*>(scripted->AppendChild(std::make_unique<CDdnsAccount>(scripted, L"Gates")));
    std::unique_ptr<CHost> made = account->CreateHost(L"Gate");
    made->SetHostName(L"gate");
    made->SetDomain(L"example.org");
    made->NormalizeDomain();
    // The alternate address and port are set before the sheet opens and must come through OK
    // unchanged.
    made->GetAddressSettings().alternateAddress = L"192.0.2.1";
    made->GetAddressSettings().alternatePort = 8080;
    CHost* gate = static_cast<CHost*>(account->AppendChild(std::move(made)));

    std::wstring fqdn;
    std::wstring typed;
    std::wstring blankDomain;
    std::wstring incomplete;
    std::optional<bool> confirmed;
    RunWhileModal([&] { confirmed = sheets.EditProperties(*gate, 0, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_HOST_SCREEN_NAME);
                      ASSERT_TRUE(page);
                      fqdn = ControlText(page, IDC_HOST_FQDN);
                      typed = ControlText(page, IDC_HOST_DOMAIN_EDIT);
                      SaveScreenshot(Shot(L"host-general-own-domain"));
                      // A blank own domain is refused with its own message.
                      SetControlText(page, IDC_HOST_DOMAIN_EDIT, L"");
                      PressSheetButton(sheet, PSBTN_OK);
                      blankDomain = AnswerMessage(ui);
                      SetControlText(page, IDC_HOST_DOMAIN_EDIT, L"example.net");
                      SetCheck(page, IDC_HOST_OFFLINE, true);
                      // The address control is a parent of several edit fields; only its first
                      // edit receives text, giving an incomplete address.
                      const HWND field =
                          FindWindowExW(GetDlgItem(page, IDC_HOST_OFFLINE_IP), nullptr, L"Edit", nullptr);
                      ASSERT_TRUE(field);
                      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"10"));
                      PressSheetButton(sheet, PSBTN_OK);
                      // The ticked offline box with a partial address is refused, and the sheet
                      // stays open.
                      incomplete = AnswerMessage(ui);
                      // Unticking the box drops the partial address, so OK stores the offline
                      // address empty.
                      SetCheck(page, IDC_HOST_OFFLINE, false);
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    EXPECT_EQ(fqdn, L"gate.example.org");
    EXPECT_EQ(typed, L"example.org");
    EXPECT_EQ(blankDomain, LoadResourceString(IDS_DOMAIN_NAME_BLANK));
    EXPECT_EQ(incomplete, LoadResourceString(IDS_INVALID_IP_ADDRESS));
    EXPECT_TRUE(confirmed.value_or(false));
    EXPECT_EQ(gate->GetDisplayName(), L"gate.example.net");
    EXPECT_TRUE(gate->IsOwnDomain());
    EXPECT_EQ(gate->GetAddressSettings().alternateAddress, L"192.0.2.1");
    EXPECT_EQ(gate->GetAddressSettings().alternatePort, 8080u);
    EXPECT_EQ(gate->GetAddressSettings().offlineAddress, L"");
}

TEST_P(DdnsSheets, StatusSheetShowsTheSavedAnswerAndWhetherTheNameResolves)
{
    auto* lab = static_cast<CDdnsAccount*>(service->AppendChild(std::make_unique<CDdnsAccount>(service, L"Lab")));
    std::unique_ptr<CHost> made = lab->CreateHost(L"Local");
    made->SetDomain(L"localhost");
    made->NormalizeDomain();
    // The key path is taken now because the host object is owned by the tree and replaced by
    // Reload.
    const std::wstring keyPath = lab->AppendChild(std::move(made))->GetKeyPath();
    // The tree is saved first so the host's key exists before a value is written beneath it.
    ASSERT_TRUE(tree.profile->SaveIdentities());
    ASSERT_TRUE(CRegistry::WriteString(keyPath, L"ResponseFileName", L"answer.html"));
    {
        // The file's closing brace flushes it before Reload reads the tree back.
        std::ofstream answer(environment.CacheFolder() / L"answer.html", std::ios::binary);
        answer << "<html><body>good 127.0.0.1</body></html>\n";
    }
    tree.Reload();
    // Reload rebuilt the items, so the host is looked up again by service, account and host names.
    auto* local = dynamic_cast<CHost*>(
        tree.List()->FindService(L"Fictional")->FindChild(L"Lab")->FindChild(L"Local"));
    ASSERT_TRUE(local);
    local->OnResult(26);
    local->SetLastUpdatedAddress(L"127.0.0.1");

    std::wstring resolution;
    std::wstring message;
    bool linkShown = false;
    RunWhileModal([&] { sheets.ShowInformation(*local, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_STATUS_RESOLUTION);
                      ASSERT_TRUE(page);
                      // Waits until the resolution text reads "resolves"; the page can appear
                      // before that text is set.
                      WaitForWindow([&]() -> HWND {
                          return ControlText(page, IDC_STATUS_RESOLUTION) == LoadResourceString(IDS_HOST_RESOLVES)
                                     ? page
                                     : nullptr;
                      });
                      resolution = ControlText(page, IDC_STATUS_RESOLUTION);
                      message = ControlText(page, IDC_STATUS_MESSAGE);
                      linkShown = IsWindowVisible(GetDlgItem(page, IDC_STATUS_BROWSER_LINK));
                      SaveScreenshot(Shot(L"host-status-answer"));
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    EXPECT_EQ(resolution, LoadResourceString(IDS_HOST_RESOLVES));
    // The saved file's "\n" is shown as "\r\n" in the message box.
    EXPECT_EQ(message, L"<html><body>good 127.0.0.1</body></html>\r\n");
    EXPECT_TRUE(linkShown);
}

TEST_P(DdnsSheets, HostSheetCancelChangesNothingAndParametersAreEditedInPlace)
{
    RunWhileModal([&] { sheets.EditProperties(*host, 1, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_HOST_PARAMETERS);
                      ASSERT_TRUE(page);
                      const HWND list = GetDlgItem(page, IDC_HOST_PARAMETERS);
                      // Five rows, one for each parameter except host.
                      EXPECT_EQ(ListRows(list).size(), 5u);
                      // The boolean toggles in place.
                      ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                      // A double click is simulated by sending NM_DBLCLK straight to the page,
                      // which toggles the selected boolean in place.
                      NMHDR click{list, IDC_HOST_PARAMETERS, NM_DBLCLK};
                      SendMessageW(page, WM_NOTIFY, IDC_HOST_PARAMETERS, reinterpret_cast<LPARAM>(&click));
                      EXPECT_EQ(ListText(list, 1, 1), LoadResourceString(IDS_STATUS_DISABLED));
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    // Cancel left the stored boolean at "on" although the list showed it as disabled.
    EXPECT_EQ(host->GetSettings()[1].value, L"on");

    RunWhileModal([&] { sheets.EditProperties(*host, 1, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_HOST_PARAMETERS);
                      ASSERT_TRUE(page);
                      const HWND list = GetDlgItem(page, IDC_HOST_PARAMETERS);
                      // The "cname" offers the published address.
                      ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                      // The mx value "%ipaddr" is shown as the published-address text.
                      EXPECT_EQ(ListText(list, 2, 1), LoadResourceString(IDS_CNAME_ADDRESS));
                      // The number takes the digits typed.
                      ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                      NMHDR click{list, IDC_HOST_PARAMETERS, NM_DBLCLK};
                      SendMessageW(page, WM_NOTIFY, IDC_HOST_PARAMETERS, reinterpret_cast<LPARAM>(&click));
                      const HWND editor = GetDlgItem(page, IDC_HOST_PARAMETER_EDITOR);
                      ASSERT_TRUE(editor);
                      // Leading zeros are dropped when the number is stored, so "0042" becomes
                      // "42".
                      SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0042"));
                      SaveScreenshot(Shot(L"host-parameters-editing"));
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    EXPECT_EQ(host->GetSettings()[0].value, L"42");
    // Only the parameter changed; the screen name stays "Home".
    EXPECT_EQ(host->GetLiteralName(), L"Home");
}

TEST_P(DdnsSheets, ParametersFollowTheModeChosenOnTheGeneralPage)
{
    ASSERT_TRUE(host->IsDynamic());
    // staticRows starts at 99 so a read that never happened cannot pass as zero.
    std::size_t staticRows = 99, dynamicRows = 0;
    bool noParameterShown = false;
    RunWhileModal([&] { sheets.EditProperties(*host, 0, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      HWND page = WaitForPage(sheet, IDC_HOST_DYNAMIC);
                      ASSERT_TRUE(page);
                      // Clicking the box flips the host between dynamic and static; the parameters
                      // page follows the flip without OK.
                      Click(page, IDC_HOST_DYNAMIC);  // static now
                      SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
                      page = WaitForPage(sheet, IDC_HOST_PARAMETERS);
                      ASSERT_TRUE(page);
                      staticRows = ListRows(GetDlgItem(page, IDC_HOST_PARAMETERS)).size();
                      noParameterShown = IsWindowVisible(GetDlgItem(page, IDC_HOST_NO_PARAMETER));
                      SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
                      page = WaitForPage(sheet, IDC_HOST_DYNAMIC);
                      ASSERT_TRUE(page);
                      Click(page, IDC_HOST_DYNAMIC);  // dynamic again
                      SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
                      page = WaitForPage(sheet, IDC_HOST_PARAMETERS);
                      ASSERT_TRUE(page);
                      dynamicRows = ListRows(GetDlgItem(page, IDC_HOST_PARAMETERS)).size();
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    // The service has settings for dynamic hosts only.
    EXPECT_EQ(staticRows, 0u);
    // With no rows, a notice replaces the empty list.
    EXPECT_TRUE(noParameterShown);
    EXPECT_EQ(dynamicRows, 5u);
}

TEST_P(DdnsSheets, AccountSheetRefusesAnEmptyLoginAndStoresOnOk)
{
    std::optional<bool> confirmed;
    std::wstring refusal;
    RunWhileModal([&] { confirmed = sheets.EditProperties(*family, 0, nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_ACCOUNT_LOGIN);
                      ASSERT_TRUE(page);
                      // The service is shown by its description, not by its short name.
                      EXPECT_EQ(ControlText(page, IDC_ACCOUNT_SERVICE), L"Fictional Dynamic DNS");
                      SaveScreenshot(Shot(L"account-general"));
                      SetControlText(page, IDC_ACCOUNT_LOGIN, L"");
                      PressSheetButton(sheet, PSBTN_OK);
                      refusal = AnswerMessage(ui);
                      SetControlText(page, IDC_ACCOUNT_LOGIN, L"household");
                      // Unticking "has password" clears the stored password on OK.
                      SetCheck(page, IDC_ACCOUNT_HAS_PASSWORD, false);
                      SetCheck(page, IDC_ACCOUNT_INCLUDE, false);
                      PressSheetButton(sheet, PSBTN_OK);
                  });
    EXPECT_EQ(refusal, LoadResourceString(IDS_LOGIN_BLANK));
    EXPECT_TRUE(confirmed.value_or(false));
    EXPECT_EQ(family->GetLogin(), L"household");
    EXPECT_EQ(family->GetPassword(), L"");
    EXPECT_FALSE(family->IsIncluded());
}

TEST_P(DdnsSheets, InformationSheetsShowTheHostAndTheServices)
{
    std::wstring title;
    std::wstring message;
    RunWhileModal([&] { EXPECT_TRUE(sheets.ShowInformation(*host, nullptr)); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_STATUS_TITLE);
                      ASSERT_TRUE(page);
                      title = ControlText(page, IDC_STATUS_TITLE);
                      message = ControlText(page, IDC_STATUS_MESSAGE);
                      SaveScreenshot(Shot(L"host-status"));
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    // The title joins the FQDN, two spaces and the host type in brackets.
    EXPECT_EQ(title, L"home.fictional.test  [" + LoadResourceString(IDS_DYNAMIC_HOST) + L"]");
    EXPECT_FALSE(message.empty());

    std::wstring count;
    int rows = 0;
    // Every supported service is listed, also those without accounts.
    RunWhileModal([&] { EXPECT_TRUE(sheets.ShowInformation(*tree.List(), nullptr)); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      const HWND page = WaitForPage(sheet, IDC_SERVICES_LIST);
                      ASSERT_TRUE(page);
                      count = ControlText(page, IDC_SERVICES_COUNT);
                      rows = static_cast<int>(ListRows(GetDlgItem(page, IDC_SERVICES_LIST)).size());
                      SaveScreenshot(Shot(L"services"));
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    EXPECT_EQ(rows, kPlugins);
    // The count text starts with the number of listed services, three here.
    EXPECT_EQ(count.substr(0, 2), L"3 ");

    // Fictional's server and port come from its update URL; Scripted's come from its [Dynamic]
    // section.
    for (const wchar_t* name : {L"Fictional", L"Scripted"}) {
        std::wstring server;
        std::wstring port;
        RunWhileModal([&] { EXPECT_TRUE(sheets.ShowInformation(*tree.List()->FindService(name), nullptr)); },
                      [&](DWORD ui) {
                          const HWND sheet = WaitForSheet(ui);
                          const HWND page = WaitForPage(sheet, IDC_SERVICE_NAME);
                          ASSERT_TRUE(page);
                          server = ControlText(page, IDC_SERVICE_DYNAMIC_SERVER);
                          port = ControlText(page, IDC_SERVICE_DYNAMIC_PORT);
                          SaveScreenshot(Shot(std::wstring(L"service-") + name));
                          PressSheetButton(sheet, PSBTN_CANCEL);
                      });
        EXPECT_EQ(server, name == std::wstring(L"Fictional") ? L"members.fictional.test" : L"update.s.test");
        EXPECT_EQ(port, name == std::wstring(L"Fictional") ? L"8245" : L"3495");
    }
}

TEST_P(DdnsSheets, AssistantCreatesAnAccountWithItsHost)
{
    std::optional<int> result;
    std::wstring mismatch;
    // Starts as "?" so that a read that never happened fails the empty check.
    std::wstring emptiedPassword = L"?";
    std::wstring fqdn;
    RunWhileModal([&] { result = sheets.RunAssistant(*tree.List(), nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      ASSERT_TRUE(sheet);
                      ASSERT_TRUE(ChooseService(sheet, L"Fictional Dynamic DNS", L"wizard-1-service"));

                      HWND page = WaitForPage(sheet, IDC_WHAT_SCREEN_NAME);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_WHAT_SCREEN_NAME, L"Work");
                      // Choosing a new account sends the assistant to the account page before the
                      // host page.
                      Click(page, IDC_WHAT_NEW_ACCOUNT);
                      SaveScreenshot(Shot(L"wizard-2-what"));
                      PressSheetButton(sheet, PSBTN_NEXT);

                      page = WaitForPage(sheet, IDC_ACCOUNT_CONFIRM);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_ACCOUNT_LOGIN, L"alice");
                      SetCheck(page, IDC_ACCOUNT_HAS_PASSWORD, true);
                      SetControlText(page, IDC_ACCOUNT_PASSWORD, L"Secret");
                      // Only the case differs, which the check refuses.
                      SetControlText(page, IDC_ACCOUNT_CONFIRM, L"secret");
                      PressSheetButton(sheet, PSBTN_NEXT);
                      mismatch = AnswerMessage(ui);
                      // After the mismatch both password boxes are read and are expected empty.
                      emptiedPassword =
                          ControlText(page, IDC_ACCOUNT_PASSWORD) + ControlText(page, IDC_ACCOUNT_CONFIRM);
                      SetControlText(page, IDC_ACCOUNT_PASSWORD, L"Secret");
                      SetControlText(page, IDC_ACCOUNT_CONFIRM, L"Secret");
                      SaveScreenshot(Shot(L"wizard-3-account"));
                      PressSheetButton(sheet, PSBTN_NEXT);

                      // The host page is recognised by its Advanced button.
                      page = WaitForPage(sheet, IDC_HOST_ADVANCED);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_HOST_SCREEN_NAME, L"Cabin");
                      SetControlText(page, IDC_HOST_NAME, L"cabin.fictional.test");
                      fqdn = ControlText(page, IDC_HOST_FQDN);
                      SaveScreenshot(Shot(L"wizard-4-host"));
                      PressSheetButton(sheet, PSBTN_NEXT);

                      // Waits for the page after the host page, since the Next press does not wait
                      // for the page change.
                      ASSERT_TRUE(WaitForWindow([&]() -> HWND {
                          const HWND current = CurrentPage(sheet);
                          return current && current != page && !GetDlgItem(current, IDC_HOST_ADVANCED) ? current
                                                                                                       : nullptr;
                      }));
                      SaveScreenshot(Shot(L"wizard-5-confirm"));
                      // Next on the confirmation page finishes the run and makes RunAssistant
                      // return kFinished.
                      PressSheetButton(sheet, PSBTN_NEXT);
                  });
    EXPECT_EQ(mismatch, LoadResourceString(IDS_PASSWORD_MISMATCH));
    EXPECT_EQ(emptiedPassword, L"");
    EXPECT_EQ(fqdn, L"cabin.fictional.test.fictional.test");
    EXPECT_EQ(result, std::optional<int>(static_cast<int>(CWizardSheet::kFinished)));
    auto* work = dynamic_cast<CDdnsAccount*>(service->FindChild(L"Work"));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->GetLogin(), L"alice");
    EXPECT_EQ(work->GetPassword(), L"Secret");
    ASSERT_EQ(work->GetChildCount(), 1u);
    auto* cabin = static_cast<CHost*>(work->GetChild(0));
    EXPECT_EQ(cabin->GetLiteralName(), L"Cabin");
    // The typed host name was cut at the service domain, so the display name holds the domain
    // once.
    EXPECT_EQ(cabin->GetDisplayName(), L"cabin.fictional.test");
}

TEST_P(DdnsSheets, AssistantRefusesAHostBeyondTheLimitAndACancelledRunLeavesNothing)
{
    std::optional<int> result;
    std::wstring limit;
    int accounts = 0;
    RunWhileModal([&] { result = sheets.RunAssistant(*tree.List(), nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      ASSERT_TRUE(ChooseService(sheet, L"Fictional Dynamic DNS"));

                      // The account list holds Family, which already holds the one host
                      // MaxHostNames allows.
                      HWND page = WaitForPage(sheet, IDC_WHAT_ACCOUNT);
                      ASSERT_TRUE(page);
                      // Every account is listed, the full one too.
                      accounts = ComboCount(page, IDC_WHAT_ACCOUNT);
                      SetControlText(page, IDC_WHAT_SCREEN_NAME, L"");
                      // Adding a host to the full account is refused with the limit message, and
                      // the page stays open.
                      Click(page, IDC_WHAT_ADD_HOST);
                      SaveScreenshot(Shot(L"wizard-2-what-existing"));
                      PressSheetButton(sheet, PSBTN_NEXT);
                      limit = AnswerMessage(ui);

                      Click(page, IDC_WHAT_NEW_ACCOUNT);
                      SetControlText(page, IDC_WHAT_SCREEN_NAME, L"Spare");
                      PressSheetButton(sheet, PSBTN_NEXT);
                      page = WaitForPage(sheet, IDC_ACCOUNT_CONFIRM);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_ACCOUNT_LOGIN, L"bob");
                      PressSheetButton(sheet, PSBTN_NEXT);
                      ASSERT_TRUE(WaitForPage(sheet, IDC_HOST_ADVANCED));
                      // Cancelling on the host page must undo the account made by the earlier
                      // pages.
                      PressSheetButton(sheet, PSBTN_CANCEL);
                  });
    EXPECT_EQ(accounts, 1);
    EXPECT_EQ(limit, LoadResourceString(IDS_HOST_LIMIT_REACHED));
    EXPECT_EQ(result, std::optional<int>(static_cast<int>(CWizardSheet::kCancelled)));
    // The only account left is the original Family, still with its one host.
    ASSERT_EQ(service->GetChildCount(), 1u);
    EXPECT_EQ(service->GetChild(0), family);
    EXPECT_EQ(family->GetChildCount(), 1u);
}

TEST_P(DdnsSheets, AdvancedServiceOpensTheParametersAndItsCancelKeepsTheHostPage)
{
    std::optional<int> result;
    std::wstring notice;
    bool parametersFirst = false;
    bool stayed = false;
    RunWhileModal([&] { result = sheets.RunAssistant(*tree.List(), nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      ASSERT_TRUE(ChooseService(sheet, L"Advanced"));
                      HWND page = WaitForPage(sheet, IDC_WHAT_SCREEN_NAME);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_WHAT_SCREEN_NAME, L"Lab");
                      PressSheetButton(sheet, PSBTN_NEXT);
                      page = WaitForPage(sheet, IDC_ACCOUNT_CONFIRM);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_ACCOUNT_LOGIN, L"carol");
                      PressSheetButton(sheet, PSBTN_NEXT);
                      page = WaitForPage(sheet, IDC_HOST_ADVANCED);
                      ASSERT_TRUE(page);
                      SetControlText(page, IDC_HOST_SCREEN_NAME, L"Bench");
                      SetControlText(page, IDC_HOST_NAME, L"bench");
                      PressSheetButton(sheet, PSBTN_NEXT);
                      // The advanced notice is answered with OK, which opens the host's sheet.
                      notice = AnswerMessage(ui, IDOK);
                      // The host's sheet opens at its parameters; cancelling it stays here.
                      const HWND hostSheet = WaitForWindow([&] { return FindThreadWindow(ui, L"#32770", sheet); });
                      ASSERT_TRUE(hostSheet);
                      parametersFirst = WaitForPage(hostSheet, IDC_HOST_PARAMETERS) != nullptr;
                      SaveScreenshot(Shot(L"wizard-4-host-advanced"));
                      PressSheetButton(hostSheet, PSBTN_CANCEL);
                      // Waits until the host sheet is destroyed before reading the assistant
                      // again.
                      WaitForWindow([&]() -> HWND { return IsWindow(hostSheet) ? nullptr : sheet; });
                      stayed = WaitForPage(sheet, IDC_HOST_ADVANCED) != nullptr;
                      PressSheetButton(sheet, PSBTN_NEXT);
                      // The second notice is answered with Cancel; the assistant is still expected
                      // to move on to the next page.
                      AnswerMessage(ui, IDCANCEL);
                      ASSERT_TRUE(WaitForWindow([&]() -> HWND {
                          const HWND current = CurrentPage(sheet);
                          return current && !GetDlgItem(current, IDC_HOST_ADVANCED) ? current : nullptr;
                      }));
                      PressSheetButton(sheet, PSBTN_NEXT);
                  });
    EXPECT_EQ(notice, LoadResourceString(IDS_HOST_ADVANCED_NOTICE));
    EXPECT_TRUE(parametersFirst);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, std::optional<int>(static_cast<int>(CWizardSheet::kFinished)));
    const CItem* lab = tree.List()->FindService(L"Advanced")->FindChild(L"Lab");
    ASSERT_TRUE(lab);
    ASSERT_EQ(lab->GetChildCount(), 1u);
    // "bench" was given without a domain and comes out with the service domain added.
    EXPECT_EQ(static_cast<const CHost*>(lab->GetChild(0))->GetDisplayName(), L"bench.fictional.test");
}

TEST_P(DdnsSheets, ServiceWithoutAccountsOffersOnlyANewAccountAndBackFromTheStartEndsWithZero)
{
    std::optional<int> result;
    std::wstring refusal;
    bool newAccountChosen = false;
    bool listEnabled = true;
    RunWhileModal([&] { result = sheets.RunAssistant(*tree.List(), nullptr); },
                  [&](DWORD ui) {
                      const HWND sheet = WaitForSheet(ui);
                      ASSERT_TRUE(ChooseService(sheet, L"Scripted"));
                      const HWND page = WaitForPage(sheet, IDC_WHAT_ACCOUNT);
                      ASSERT_TRUE(page);
                      // With no accounts the account list is disabled.
                      listEnabled = IsWindowEnabled(GetDlgItem(page, IDC_WHAT_ACCOUNT));
                      // Posted so the test thread is free to answer the message box the click
                      // brings up.
                      PostMessageW(GetDlgItem(page, IDC_WHAT_ADD_HOST), BM_CLICK, 0, 0);
                      refusal = AnswerMessage(ui);
                      // After the refusal the new-account option must stay chosen and add-host
                      // must not be.
                      newAccountChosen = IsDlgButtonChecked(page, IDC_WHAT_NEW_ACCOUNT) == BST_CHECKED &&
                                         IsDlgButtonChecked(page, IDC_WHAT_ADD_HOST) != BST_CHECKED;
                      PressSheetButton(sheet, PSBTN_BACK);
                      ASSERT_TRUE(WaitForPage(sheet, IDC_WIZARD_SERVICE_LIST));
                      // Back from the first page ends the run with 0, neither finished nor
                      // cancelled.
                      PressSheetButton(sheet, PSBTN_BACK);
                  });
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(refusal, LoadResourceString(IDS_CREATE_ACCOUNT_FIRST));
    EXPECT_TRUE(newAccountChosen);
    EXPECT_EQ(result, std::optional<int>(0));
}

TEST_P(DdnsSheets, OtherItemsAreLeftToTheOtherProviders)
{
    // Items these sheets do not handle give no value, or false for information, so other providers
    // can take them.
    EXPECT_FALSE(sheets.EditProperties(*tree.List(), 0, nullptr).has_value());
    EXPECT_FALSE(sheets.RunAssistant(*service, nullptr).has_value());
    EXPECT_FALSE(sheets.ShowInformation(*tree.Identity(), nullptr));
}

}  // namespace
