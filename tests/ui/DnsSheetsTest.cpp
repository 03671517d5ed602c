// The DNS account and zone sheets, the zone status, the information
// sheets, the identity's properties and the DNS assistant, opened through
// the items as the engine opens them and driven as a user would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/Identity.h"
#include "config/Profile.h"
#include "config/Root.h"
#include "dnsupdate/DnsAccount.h"
#include "dnsupdate/DnsUpdate.h"
#include "dnsupdate/DnsServers.h"
#include "dnsupdate/Zone.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/DnsAssistantDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/UiEngine.h"
#include "ui/ItemSheets.h"
#include "ui/UiResources.h"

using namespace ui_driver;
using dns_driver::SelectMethod;

namespace {

class DnsSheetsTest : public UiEngineTest {
protected:
    void SetUp() override
    {
        // Two identities are written so that the identity-name check has another name to collide
        // with: "OFFICE" is later refused against "Office". Home is made current, so
        // GetCurrentIdentity below returns it.
        WriteIdentities({L"Home", L"Office"}, L"Home");
        engine = MakeEngine();
        engine->LoadProfile();
        // Installs CItemSheets, built on the engine, as the engine's item windows. The tests rely
        // on this to get real property sheets from EditProperties, ShowInformation and
        // RunAssistant. The profile is loaded first, so the identity lookup that follows has
        // identities to find.
        engine->SetItemWindows(std::make_unique<CItemSheets>(*engine));
        identity = engine->GetCurrentIdentity();
        ASSERT_NE(identity, nullptr);
        // The dynamic_cast checks that the list registered under CDnsServers::kType really is a
        // CDnsServers. A wrong or missing list fails setup here through ASSERT_NE, not later
        // inside a test.
        list = dynamic_cast<CDnsServers*>(identity->GetList(CDnsServers::kType));
        ASSERT_NE(list, nullptr);
    }

    // Builds an account with the DNS list as parent and sets only its name and server. Port and
    // method keep whatever the account starts with, which the sheet shows as port 53 and method
    // index 0.
    CDnsAccount& AddAccount(const wchar_t* name, const wchar_t* server)
    {
        auto account = std::make_unique<CDnsAccount>(list, name);
        account->SetServer(server);
        // AppendChild takes ownership of the unique_ptr. The pointer it returns is cast back to
        // CDnsAccount, because the object just appended is one.
        return *static_cast<CDnsAccount*>(list->AppendChild(std::move(account)));
    }

    // Static because it uses no fixture state. Every zone starts with the two host names "www;ftp"
    // and with no TTL set, so the sheet shows the default 86400.
    static CZone& AddZone(CDnsAccount& account, const wchar_t* name, const wchar_t* zoneName)
    {
        auto zone = std::make_unique<CZone>(&account, name);
        zone->SetZone(zoneName);
        zone->SetHostNames(L"www;ftp");
        return *static_cast<CZone*>(account.AppendChild(std::move(zone)));
    }

    // Runs open (which shows a sheet) while driver works the sheet.
    static void Drive(const std::function<void()>& open, const std::function<void(HWND sheet, DWORD uiThread)>& driver)
    {
        // The first callable runs open, which stays in the sheet's modal loop until the sheet
        // closes. The second receives the UI thread's id and looks for windows belonging to that
        // thread.
        RunWhileModal(open, [&](DWORD uiThread) {
            // "#32770" is the standard dialog window class, which property sheets also use.
            // WaitForWindow waits until the finder returns a non-null window, or gives back null.
            const HWND sheet = WaitForWindow([&] { return FindThreadWindow(uiThread, L"#32770"); });
            ASSERT_NE(sheet, nullptr);
            // An ASSERT inside a lambda returns only from that lambda, so driver is skipped when
            // no sheet appeared.
            driver(sheet, uiThread);
        });
    }

    // The message the sheet shows, answered with OK.
    static std::wstring Refusal(DWORD uiThread)
    {
        HWND box = nullptr;
        // WaitForMessageBoxText fills box with the message box's handle when one shows up. OK is
        // posted only when a box was found.
        std::wstring text = WaitForMessageBoxText(uiThread, &box);
        if (box) {
            // PostMessageW returns without waiting for the box to handle the command, so this
            // thread never blocks in the box's modal loop.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Waits until the box is gone. Once IsWindow fails, the finder returns the desktop
            // window as a non-null sentinel. Without this wait, the next control edits could race
            // the closing box.
            WaitForWindow([&]() -> HWND { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
        }
        // When no box appeared, the text goes back as it is, and the caller's EXPECT_EQ on the
        // expected message fails.
        return text;
    }

    static int SelectedIndex(HWND page, int id)
    {
        // CB_GETCURSEL yields -1 when nothing is selected; index 0 is the first entry of the
        // method list.
        return static_cast<int>(SendMessageW(GetDlgItem(page, id), CB_GETCURSEL, 0, 0));
    }
    // IsWindowEnabled returns a BOOL; comparing it with FALSE turns it into a bool for EXPECT_TRUE
    // and EXPECT_FALSE.
    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
    static void WaitGone(HWND window)
    {
        // Uses the same desktop-window sentinel as Refusal to wait until the window has been
        // destroyed.
        WaitForWindow([&]() -> HWND { return IsWindow(window) ? nullptr : GetDesktopWindow(); });
    }

    // What a read-only sheet shows: its caption and the controls' texts,
    // read once the page with waitId is up (then read, when given, looks
    // further); a screenshot when named. The sheet is closed.
    struct SheetTexts {
        std::wstring caption;
        std::vector<std::wstring> texts;
    };
    // The texts are pushed in the order of ids, so texts[i] holds the text of ids[i]. waitId must
    // be a control on the page to be read, so the reading starts only once that page exists.
    static SheetTexts ReadSheet(const std::function<void()>& open, int waitId, const std::vector<int>& ids,
                                const std::wstring& screenshot, const std::function<void(HWND page)>& read = {})
    {
        SheetTexts shown;
        Drive(open, [&](HWND sheet, DWORD) {
            const HWND page = WaitForPage(sheet, waitId);
            // A missing page ends only the driver lambda. The sheet then stays open, and open does
            // not return.
            ASSERT_TRUE(page);
            shown.caption = WindowText(sheet);
            for (int id : ids)
                shown.texts.push_back(ControlText(page, id));
            if (read)
                read(page);
            // An empty name skips the screenshot, as in the FTP, LDAP and SMTP information cases.
            if (!screenshot.empty())
                SaveScreenshot(screenshot);
            // Cancel closes the sheet, so open and then Drive return. shown was captured by
            // reference and is complete by then.
            PressSheetButton(sheet, PSBTN_CANCEL);
        });
        return shown;
    }

    // ---- Screenshots of each sheet (suffix "-de" for German) ----
    void ShootAccountSheet(CDnsAccount& account, const std::wstring& suffix)
    {
        // Method 1 is selected first, so the key-name and key-value fields appear enabled in the
        // screenshot.
        Drive([&] { account.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  const HWND page = WaitForPage(sheet, IDC_DNS_NAME);
                  SelectMethod(page, 1);
                  SaveScreenshot(L"dns-account" + suffix);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
    }
    void ShootZoneSheet(CZone& zone, const std::wstring& suffix)
    {
        Drive([&] { zone.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  ASSERT_TRUE(WaitForPage(sheet, IDC_ZONE_ZONE));
                  SaveScreenshot(L"zone-general" + suffix);
                  // Index 1 is the second tab, the connections page, since the zone sheet has two
                  // pages.
                  PropSheet_SetCurSel(sheet, nullptr, 1);
                  // Waits until the current page no longer has IDC_ZONE_ZONE, which means the
                  // general page has been replaced. sheet serves as the non-null result.
                  WaitForWindow([&]() -> HWND { return GetDlgItem(CurrentPage(sheet), IDC_ZONE_ZONE) ? nullptr : sheet; });
                  SaveScreenshot(L"zone-connections" + suffix);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
    }
    void ShootIdentity(const std::wstring& suffix)
    {
        Drive([&] { identity->EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  ASSERT_TRUE(WaitForPage(sheet, IDC_IDENTITY_PAGE_NAME));
                  SaveScreenshot(L"identity" + suffix);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
    }

    // Owns the loaded profile. identity and list are non-owning pointers into it and are valid
    // only while engine lives.
    std::unique_ptr<CQuorvex> engine;
    CIdentity* identity = nullptr;
    CDnsServers* list = nullptr;
};

TEST_F(DnsSheetsTest, AccountSheetAsksForTheTsigKeyAndStoresWhatIsTyped)
{
    // The second account is named "Office", so typing "office" shows that the duplicate check
    // ignores case.
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org");
    AddAccount(L"Office", L"10.0.0.1");
    bool confirmed = false;
    std::wstring caption, duplicate, keyNameMissing;
    // EditProperties returns true only when the sheet is closed with OK; confirmed records that.
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_DNS_NAME);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // The sheet opens with the defaults: port 53, method index 0, and the key name
              // disabled for that method.
              EXPECT_EQ(ControlText(page, IDC_DNS_PORT), L"53");
              EXPECT_EQ(SelectedIndex(page, IDC_DNS_METHOD), 0);
              EXPECT_FALSE(Enabled(page, IDC_DNS_KEY_NAME));
              // ES_PASSWORD on the key-value edit masks what is typed.
              EXPECT_TRUE(GetWindowLongW(GetDlgItem(page, IDC_DNS_KEY_VALUE), GWL_STYLE) & ES_PASSWORD);

              // Another account's name is refused.
              SetControlText(page, IDC_DNS_NAME, L"office");
              // OK with a duplicate name leaves the sheet open and shows a message. Refusal reads
              // that message and dismisses it.
              PressSheetButton(sheet, PSBTN_OK);
              duplicate = Refusal(uiThread);
              // A name no other account has, so the later OK presses get past the duplicate check.
              SetControlText(page, IDC_DNS_NAME, L"Home server");

              // "Use Defaults" puts back port 53 and the unsecure method.
              SetControlText(page, IDC_DNS_PORT, L"5353");
              // Method 2 and port 5353 are set first, so that resetting both through Defaults can
              // be seen as index 0 and port 53.
              SelectMethod(page, 2);
              Click(page, IDC_DNS_DEFAULTS);
              EXPECT_EQ(ControlText(page, IDC_DNS_PORT), L"53");
              EXPECT_EQ(SelectedIndex(page, IDC_DNS_METHOD), 0);

              // Method 1 enables both key fields. With the key name still empty, OK is refused
              // with the blank-field message.
              SelectMethod(page, 1);
              EXPECT_TRUE(Enabled(page, IDC_DNS_KEY_NAME));
              EXPECT_TRUE(Enabled(page, IDC_DNS_KEY_VALUE));
              PressSheetButton(sheet, PSBTN_OK);
              keyNameMissing = Refusal(uiThread);
              SetControlText(page, IDC_DNS_KEY_NAME, L"quorvex-key");
              SetControlText(page, IDC_DNS_KEY_VALUE, L"c2VjcmV0");
              // Unticking IDC_DNS_INCLUDE is what makes IsIncluded false after OK.
              SetCheck(page, IDC_DNS_INCLUDE, false);
              SaveScreenshot(L"dns-account");
              // This OK passes every check, closes the sheet and stores the fields into account.
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"DNS Account Properties");
    EXPECT_EQ(duplicate, L"This account already exists");
    EXPECT_EQ(keyNameMissing, L"Invalid key name. This field cannot be blank.");
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(account.GetLiteralName(), L"Home server");
    EXPECT_EQ(account.GetMethod(), 1);
    EXPECT_EQ(account.GetLogin(), L"quorvex-key");
    EXPECT_EQ(account.GetPassword(), L"c2VjcmV0");
    // The port is still 53, from Defaults, since 5353 was overwritten before OK.
    EXPECT_EQ(account.GetPort(), 53u);
    EXPECT_FALSE(account.IsIncluded());
}

// Puts the text on the clipboard, as copying it from a terminal does.
void CopyToClipboard(const std::wstring& text)
{
    // Passing a null owner opens the clipboard for the current task. EmptyClipboard then takes
    // ownership, which SetClipboardData needs.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // One more wchar_t for the terminating null, which CF_UNICODETEXT text must carry. The
    // clipboard needs GMEM_MOVEABLE memory.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_TRUE(data);
    memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    // Once SetClipboardData succeeds, the system owns data, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

TEST_F(DnsSheetsTest, PastingABindKeyFillsTheKeyAndItsAlgorithm)
{
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org");
    bool confirmed = false;
    std::wstring plainPaste;
    int pastedMethod = -1;
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_DNS_NAME);
              ASSERT_TRUE(page);
              // Method 1 enables the key-value field that receives the pastes.
              SelectMethod(page, 1);
              const HWND value = GetDlgItem(page, IDC_DNS_KEY_VALUE);
              // Any other text pastes as it is.
              CopyToClipboard(L"c2VjcmV0");
              // WM_PASTE is sent straight to the edit. Plain text such as this is pasted
              // unchanged, which plainPaste records.
              SendMessageW(value, WM_PASTE, 0, 0);
              plainPaste = ControlText(page, IDC_DNS_KEY_VALUE);
              // The field is cleared, so the key block below is pasted into an empty field.
              SetControlText(page, IDC_DNS_KEY_VALUE, L"");

              // A key block with a name, an algorithm and a quoted secret. Pasting it sets the
              // method to hmac-sha256, the key name to ddns-key and the value to the secret, as
              // the expectations below check.
              CopyToClipboard(L"key \"ddns-key\" {\r\n\talgorithm hmac-sha256;\r\n\tsecret \"bmI6NUZmL6BptB==\";\r\n};\r\n");
              SendMessageW(value, WM_PASTE, 0, 0);
              // The method is read right after the paste, before OK, to show that the paste itself
              // changed the selection.
              pastedMethod = SelectedIndex(page, IDC_DNS_METHOD);
              SaveScreenshot(L"dns-account-pasted-key");
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(plainPaste, L"c2VjcmV0");
    EXPECT_EQ(pastedMethod, CDnsUpdate::kHmacSha256);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(account.GetMethod(), CDnsUpdate::kHmacSha256);
    EXPECT_EQ(account.GetLogin(), L"ddns-key");
    EXPECT_EQ(account.GetPassword(), L"bmI6NUZmL6BptB==");
}

TEST_F(DnsSheetsTest, CancelLeavesTheAccountAsItWas)
{
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org");
    // Starts as true, so the false returned on Cancel is really observed.
    bool confirmed = true;
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_DNS_NAME);
              SetControlText(page, IDC_DNS_NAME, L"renamed");
              SetControlText(page, IDC_DNS_SERVER, L"other.example.org");
              SelectMethod(page, 2);
              // Cancel throws away the name, server and method edits; the account keeps what
              // AddAccount set.
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(account.GetLiteralName(), L"ns1");
    EXPECT_EQ(account.GetServer(), L"ns1.example.org");
    EXPECT_EQ(account.GetMethod(), 0);
}

TEST_F(DnsSheetsTest, ZoneSheetRefusesBadCharactersAndStoresTheZoneAndItsAddresses)
{
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org");
    CZone& zone = AddZone(account, L"Home", L"home.example.org");
    bool confirmed = false;
    std::wstring caption, badCharacters, partialAddress;
    int pages = 0;
    Drive([&] { confirmed = zone.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_ZONE_ZONE);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // The tab control's item count is the number of pages in the sheet.
              pages = TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet));
              EXPECT_EQ(ControlText(page, IDC_ZONE_TTL), L"86400");
              // The alternate address stays disabled until its check box is ticked.
              EXPECT_FALSE(Enabled(page, IDC_ZONE_ALTERNATE));

              // A space in the zone is refused with the invalid-characters message when OK is
              // pressed.
              SetControlText(page, IDC_ZONE_ZONE, L"example org");
              PressSheetButton(sheet, PSBTN_OK);
              badCharacters = Refusal(uiThread);
              SetControlText(page, IDC_ZONE_ZONE, L"example.org");

              SetCheck(page, IDC_ZONE_ALTERNATE_CHECK, true);
              EXPECT_TRUE(Enabled(page, IDC_ZONE_ALTERNATE));
              // One field typed: partly filled.
              const HWND alternate = GetDlgItem(page, IDC_ZONE_ALTERNATE);
              // The IP address control hosts child Edit fields. The first one found takes the
              // first number, so typing only there leaves the address partly filled, and OK
              // refuses it.
              const HWND firstField = FindWindowExW(alternate, nullptr, L"Edit", nullptr);
              SetWindowTextW(firstField, L"192");
              PressSheetButton(sheet, PSBTN_OK);
              partialAddress = Refusal(uiThread);
              SendMessageW(alternate, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 0, 2, 1));

              // With "update zone" ticked, empty host names are accepted here. The assistant
              // refuses empty host names when the zone itself is not updated.
              SetCheck(page, IDC_ZONE_UPDATE_ZONE, true);
              SetControlText(page, IDC_ZONE_HOSTS, L"");
              SetControlText(page, IDC_ZONE_TTL, L"3600");
              SaveScreenshot(L"zone-general");
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"Zone Properties");
    EXPECT_EQ(pages, 2);   // general and connections
    EXPECT_EQ(badCharacters, L"The zone contains invalid characters. Please correct.");
    EXPECT_EQ(partialAddress, L"Invalid IP address");
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(zone.GetZone(), L"example.org");
    EXPECT_EQ(zone.GetHostNames(), L"");
    EXPECT_TRUE(zone.GetUpdateZone());
    EXPECT_EQ(zone.GetTtl(), 3600u);
    EXPECT_EQ(zone.GetAddressSettings().alternateAddress, L"192.0.2.1");
    // The offline address was never ticked, so it is stored empty.
    EXPECT_EQ(zone.GetAddressSettings().offlineAddress, L"");
    // Reopens the sheet with the stored values, for screenshots of both pages.
    ShootZoneSheet(zone, L"");
}

TEST_F(DnsSheetsTest, UncheckingAnAddressBlanksItAndCancelKeepsTheZone)
{
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org");
    CZone& zone = AddZone(account, L"Home", L"home.example.org");
    // Set through the reference GetAddressSettings returns, so the offline check box starts
    // ticked.
    zone.GetAddressSettings().offlineAddress = L"198.51.100.9";
    // Cancel runs first, so the second pass starts again with the address set and can show OK
    // blanking it.
    for (const bool confirm : {false, true}) {
        Drive([&] { zone.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  const HWND page = WaitForPage(sheet, IDC_ZONE_ZONE);
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_ZONE_OFFLINE_CHECK), BST_CHECKED);
                  SetCheck(page, IDC_ZONE_OFFLINE_CHECK, false);
                  // IPM_ISBLANK is nonzero when every field is empty. Unticking the box blanks the
                  // control at once, before OK.
                  EXPECT_TRUE(SendMessageW(GetDlgItem(page, IDC_ZONE_OFFLINE), IPM_ISBLANK, 0, 0));
                  SetControlText(page, IDC_ZONE_SCREEN_NAME, L"Renamed");
                  PressSheetButton(sheet, confirm ? PSBTN_OK : PSBTN_CANCEL);
              });
        // Only OK stores the new name and the blanked address; Cancel keeps both as they were.
        EXPECT_EQ(zone.GetLiteralName(), confirm ? L"Renamed" : L"Home");
        EXPECT_EQ(zone.GetAddressSettings().offlineAddress, confirm ? L"" : L"198.51.100.9");
    }
}

TEST_F(DnsSheetsTest, ZoneStatusShowsTheZoneItsServerAndTheUpdateState)
{
    // The server text, including the part after '@', is shown verbatim on the status page.
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org@example.org");
    CZone& zone = AddZone(account, L"Home", L"home.example.org");
    const SheetTexts shown =
        ReadSheet([&] { zone.ShowInformation(); }, IDC_ZSTATUS_ZONE,
                  {IDC_ZSTATUS_ZONE, IDC_ZSTATUS_SERVER, IDC_ZSTATUS_LAST_ADDRESS, IDC_ZSTATUS_TEXT, IDC_ZSTATUS_MESSAGE},
                  L"zone-status");
    EXPECT_EQ(shown.caption, L"Zone Status");
    ASSERT_EQ(shown.texts.size(), 5u);
    EXPECT_EQ(shown.texts[0], L"home.example.org");
    EXPECT_EQ(shown.texts[1], L"ns1.example.org@example.org");
    // No update has run yet, so the last address reads "(unavailable)" and the state reads "Not
    // connected". The message is only checked to be non-empty.
    EXPECT_EQ(shown.texts[2], L"(unavailable)");
    EXPECT_EQ(shown.texts[3], L"Not connected");
    EXPECT_FALSE(shown.texts[4].empty());
}

TEST_F(DnsSheetsTest, InformationSheetsCountTheAccountsOfEachList)
{
    AddAccount(L"ns1", L"ns1.example.org");
    AddAccount(L"ns2", L"ns2.example.org");
    // type selects an identity list through GetList. Only the DNS list has accounts, the two added
    // above, so it alone counts 2.
    const struct {
        int type;
        const wchar_t* caption;
        const wchar_t* name;
        const wchar_t* count;
        const wchar_t* screenshot;
    } cases[] = {
        {1, L"DNS Server Properties", L"DNS Servers", L"2", L"dns-servers-info"},
        {3, L"FTP Server Properties", L"FTP Servers", L"0", L""},
        {4, L"LDAP Server Properties", L"LDAP Servers", L"0", L""},
        {5, L"SMTP Server Properties", L"SMTP Servers", L"0", L""},
    };
    for (const auto& c : cases) {
        // Each list comes from the same identity, so the counts reflect only what this test added.
        CServers* servers = identity->GetList(c.type);
        ASSERT_NE(servers, nullptr);
        const SheetTexts shown =
            ReadSheet([&] { servers->ShowInformation(); }, IDC_INFO_COUNT, {IDC_INFO_NAME, IDC_INFO_COUNT}, c.screenshot);
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.texts, (std::vector<std::wstring>{c.name, c.count}));
    }

    // The root item shows the identity's name and one row per list with its account count.
    CRoot root(identity);
    std::vector<std::vector<std::wstring>> rows;
    const SheetTexts shown = ReadSheet([&] { root.ShowInformation(); }, IDC_INFO_LISTS,
                                       {IDC_INFO_IDENTITY}, L"services-info",
                                       [&](HWND page) { rows = ListRows(GetDlgItem(page, IDC_INFO_LISTS)); });
    EXPECT_EQ(shown.caption, L"Quorvex Services Properties");
    EXPECT_EQ(shown.texts, std::vector<std::wstring>{L"Home"});
    // Five rows, of which the first is the DNS list and the third the FTP list.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"DNS Servers", L"2"}));
    EXPECT_EQ(rows[2], (std::vector<std::wstring>{L"FTP Servers", L"0"}));
}

TEST_F(DnsSheetsTest, IdentityPropertiesStoreNameUserAndEmailAndDateANewIdentity)
{
    // A blank user name and a zeroed creation date, so the sheet has to offer defaults: the user
    // field offers the logon name, and a creation date is filled in.
    identity->SetUserName(L"");
    identity->SetCreationDate(SYSTEMTIME{});
    bool confirmed = false;
    std::wstring offeredUser, created, taken;
    Drive([&] { confirmed = identity->EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_IDENTITY_PAGE_NAME);
              ASSERT_TRUE(page);
              EXPECT_EQ(WindowText(sheet), L"Identity Properties");
              EXPECT_EQ(ControlText(page, IDC_IDENTITY_PAGE_NAME), L"Home");
              offeredUser = ControlText(page, IDC_IDENTITY_PAGE_USER);
              created = ControlText(page, IDC_IDENTITY_PAGE_CREATED);
              // "OFFICE" collides with the other identity "Office" regardless of case, and OK is
              // refused.
              SetControlText(page, IDC_IDENTITY_PAGE_NAME, L"OFFICE");
              PressSheetButton(sheet, PSBTN_OK);
              taken = Refusal(uiThread);
              SetControlText(page, IDC_IDENTITY_PAGE_NAME, L"Laptop");
              SetControlText(page, IDC_IDENTITY_PAGE_USER, L"Jane Roe");
              SetControlText(page, IDC_IDENTITY_PAGE_EMAIL, L"jane@example.org");
              SaveScreenshot(L"identity");
              PressSheetButton(sheet, PSBTN_OK);
          });
    // 257 wide characters hold the longest user name plus its null. size is counted in characters
    // and is updated by GetUserNameW.
    wchar_t logon[257] = L"";
    DWORD size = 257;
    GetUserNameW(logon, &size);
    EXPECT_EQ(offeredUser, logon);
    // The zeroed date has been replaced by a real one, checked only by its year, and the page
    // showed some text for it.
    EXPECT_GE(identity->GetCreationDate().wYear, 2026);
    EXPECT_FALSE(created.empty());
    EXPECT_NE(taken.find(L"no other identity"), std::wstring::npos);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(identity->GetLiteralName(), L"Laptop");
    EXPECT_EQ(identity->GetUserName(), L"Jane Roe");
    EXPECT_EQ(identity->GetEmail(), L"jane@example.org");
}

TEST_F(DnsSheetsTest, AssistantCreatesAServerWithAZoneAndCancelLeavesNothing)
{
    // The cancelled run comes first. Since it adds nothing, the completed run also starts with an
    // empty list.
    for (const bool cancel : {true, false}) {
        int result = -1;
        std::wstring noAccount, noZone;
        Drive([&] { result = list->RunAssistant(); },
              [&](HWND sheet, DWORD uiThread) {
                  HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
                  ASSERT_TRUE(page);
                  EXPECT_EQ(WindowText(sheet), L"Account Assistant");
                  // No server yet: a zone of an existing one is refused.
                  PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WHAT_NEW_ZONE, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_WHAT_NEW_ZONE)));
                  noAccount = Refusal(uiThread);
                  // After the refusal, the selection stays on the new-server option.
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_WHAT_NEW_SERVER), BST_CHECKED);
                  if (!cancel)
                      SaveScreenshot(L"dns-wizard-what");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_DNS_NAME);
                  ASSERT_TRUE(page);
                  EXPECT_EQ(ControlText(page, IDC_DNS_PORT), L"53");
                  // The want-zone box starts ticked, so Next leads on to the zone page.
                  EXPECT_EQ(IsDlgButtonChecked(page, IDC_DNS_WANT_ZONE), BST_CHECKED);
                  // The fields are given in the order of the driver's server structure; method 1
                  // needs the key name and value that follow.
                  dns_driver::FillServer(page, {L"Primary", L"127.0.0.1", L"", 1, L"k", L"c2VjcmV0"});
                  if (!cancel)
                      SaveScreenshot(L"dns-wizard-server");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_ZONE_SCREEN_NAME);
                  ASSERT_TRUE(page);
                  EXPECT_EQ(ControlText(page, IDC_ZONE_TTL), L"86400");
                  // Empty host names with the zone itself not updated are refused when Next is
                  // pressed.
                  dns_driver::FillZone(page, {L"Test zone", L"example.test", L""});
                  PressSheetButton(sheet, PSBTN_NEXT);
                  noZone = Refusal(uiThread);   // no host names, the zone itself not updated
                  SetControlText(page, IDC_ZONE_HOSTS, L"web;ftp");
                  if (!cancel)
                      SaveScreenshot(L"dns-wizard-zone");
                  PressSheetButton(sheet, PSBTN_NEXT);

                  page = WaitForPage(sheet, IDC_CREATE_SUMMARY);
                  ASSERT_TRUE(page);
                  // The summary is written once the page has become active.
                  EXPECT_TRUE(WaitForWindow([&]() -> HWND {
                      return ControlText(page, IDC_CREATE_SUMMARY).find(L"example.test") != std::wstring::npos ? page
                                                                                                             : nullptr;
                  }));
                  if (!cancel)
                      SaveScreenshot(L"dns-wizard-confirm");
                  PressSheetButton(sheet, cancel ? PSBTN_CANCEL : PSBTN_NEXT);
              });
        EXPECT_EQ(noAccount, L"Please create an account first.");
        EXPECT_EQ(noZone, L"Invalid host names. This field cannot be blank.");
        if (cancel) {
            // Cancel on the summary page returns 2 and leaves the list empty. The assistant adds
            // nothing before its last page is confirmed.
            EXPECT_EQ(result, 2);
            EXPECT_EQ(list->GetChildCount(), 0u);
            continue;
        }
        // The value RunAssistant returns when the last page is confirmed. The same value appears
        // for each completed run in these tests.
        EXPECT_EQ(result, 12325);
        ASSERT_EQ(list->GetChildCount(), 1u);
        const auto* account = dynamic_cast<const CDnsAccount*>(list->GetChild(0));
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->GetLiteralName(), L"Primary");
        EXPECT_EQ(account->GetServer(), L"127.0.0.1");
        EXPECT_EQ(account->GetMethod(), 1);
        EXPECT_EQ(account->GetLogin(), L"k");
        EXPECT_EQ(account->GetPassword(), L"c2VjcmV0");
        EXPECT_TRUE(account->IsIncluded());
        ASSERT_EQ(account->GetChildCount(), 1u);
        const auto* zone = dynamic_cast<const CZone*>(account->GetChild(0));
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->GetLiteralName(), L"Test zone");
        EXPECT_EQ(zone->GetZone(), L"example.test");
        EXPECT_EQ(zone->GetHostNames(), L"web;ftp");
        EXPECT_EQ(zone->GetTtl(), 86400u);
        // The new zone's parent is the newly created account.
        EXPECT_EQ(zone->GetParent(), account);
    }
}

TEST_F(DnsSheetsTest, AssistantAddsAZoneToAnExistingServerOrAServerAlone)
{
    CDnsAccount& existing = AddAccount(L"ns1", L"ns1.example.org");
    // The existing zone "Taken" makes the name "taken" collide on the zone page, regardless of
    // case.
    AddZone(existing, L"Taken", L"taken.example.org");
    int result = -1;
    std::wstring taken;
    Drive([&] { result = list->RunAssistant(); },
          [&](HWND sheet, DWORD uiThread) {
              HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
              ASSERT_TRUE(page);
              // CheckRadioButton alone does not notify the page, so BN_CLICKED is sent as well.
              // SendMessageW is fine here, since an account exists and no box appears.
              CheckRadioButton(page, IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE, IDC_WHAT_NEW_ZONE);
              SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WHAT_NEW_ZONE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_WHAT_NEW_ZONE)));
              EXPECT_EQ(IsDlgButtonChecked(page, IDC_WHAT_NEW_ZONE), BST_CHECKED);
              // The account field shows the only existing account, which receives the zone.
              EXPECT_EQ(ControlText(page, IDC_WHAT_SERVER_ACCOUNT), L"ns1");
              PressSheetButton(sheet, PSBTN_NEXT);
              // With the zone option chosen, Next skips the server page.
              page = WaitForPage(sheet, IDC_ZONE_SCREEN_NAME);   // straight to the zone
              ASSERT_TRUE(page);
              SetControlText(page, IDC_ZONE_SCREEN_NAME, L"taken");
              SetControlText(page, IDC_ZONE_ZONE, L"second.example.org");
              SetCheck(page, IDC_ZONE_UPDATE_ZONE, true);
              PressSheetButton(sheet, PSBTN_NEXT);
              taken = Refusal(uiThread);
              SetControlText(page, IDC_ZONE_SCREEN_NAME, L"Second");
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              // Back twice, then Next twice, walks the same path again; the finished run adds the
              // zone only once.
              PressSheetButton(sheet, PSBTN_BACK);   // back to the zone page ...
              ASSERT_TRUE(WaitForPage(sheet, IDC_ZONE_SCREEN_NAME));
              PressSheetButton(sheet, PSBTN_BACK);   // ... and to the first page
              ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_ZONE_SCREEN_NAME));
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              PressSheetButton(sheet, PSBTN_NEXT);
          });
    EXPECT_EQ(taken, L"This name already exists");
    EXPECT_EQ(result, 12325);
    EXPECT_EQ(list->GetChildCount(), 1u);
    // Two zones: the one AddZone made and the one the assistant made, in that order.
    ASSERT_EQ(existing.GetChildCount(), 2u);
    EXPECT_EQ(existing.GetChild(1)->GetLiteralName(), L"Second");
    EXPECT_TRUE(static_cast<const CZone*>(existing.GetChild(1))->GetUpdateZone());

    // A server alone: its zone box unticked, Back on the confirmation page
    // returns to the server page; Back on the first page ends with 0.
    Drive([&] { result = list->RunAssistant(); },
          [&](HWND sheet, DWORD) {
              ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
              PressSheetButton(sheet, PSBTN_NEXT);
              const HWND page = WaitForPage(sheet, IDC_DNS_NAME);
              ASSERT_TRUE(page);
              dns_driver::FillServer(page, {L"ns2", L"ns2.example.org"});
              // With the want-zone box unticked, Next skips the zone page, and Back on the summary
              // page returns to the server page.
              SetCheck(page, IDC_DNS_WANT_ZONE, false);
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              PressSheetButton(sheet, PSBTN_BACK);
              ASSERT_TRUE(WaitForPage(sheet, IDC_DNS_NAME));
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              PressSheetButton(sheet, PSBTN_NEXT);
          });
    EXPECT_EQ(result, 12325);
    ASSERT_EQ(list->GetChildCount(), 2u);
    EXPECT_EQ(list->GetChild(1)->GetLiteralName(), L"ns2");
    // The server made alone has no zones.
    EXPECT_EQ(list->GetChild(1)->GetChildCount(), 0u);

    Drive([&] { result = list->RunAssistant(); },
          [&](HWND sheet, DWORD) {
              ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
              // Back on the first page ends the assistant with 0 and adds nothing.
              PressSheetButton(sheet, PSBTN_BACK);
          });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(list->GetChildCount(), 2u);
}

TEST_F(DnsSheetsTest, GermanSheetsAndAssistantPages)
{
    CGermanResources german;
    // The test is skipped when the German resource library cannot be loaded.
    if (!german.IsLoaded())
        GTEST_SKIP() << "no German resource library";
    CDnsAccount& account = AddAccount(L"ns1", L"ns1.example.org@example.org");
    CZone& zone = AddZone(account, L"Home", L"home.example.org");
    ShootAccountSheet(account, L"-de");
    ShootZoneSheet(zone, L"-de");
    // Empty ids: these calls only take screenshots and close the sheets.
    ReadSheet([&] { zone.ShowInformation(); }, IDC_ZSTATUS_ZONE, {}, L"zone-status-de");
    ReadSheet([&] { list->ShowInformation(); }, IDC_INFO_COUNT, {}, L"dns-servers-info-de");
    CRoot root(identity);
    // The caption confirms that the German resources are in use.
    EXPECT_EQ(ReadSheet([&] { root.ShowInformation(); }, IDC_INFO_LISTS, {}, L"services-info-de")
                  .caption,
              L"Eigenschaften der Quorvex-Dienste");
    ShootIdentity(L"-de");

    Drive([&] { list->RunAssistant(); },
          [&](HWND sheet, DWORD) {
              ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
              SaveScreenshot(L"dns-wizard-what-de");
              // Choosing the zone option goes straight to the zone page. Back then returns to the
              // first page, where the server option is chosen again.
              CheckRadioButton(CurrentPage(sheet), IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE, IDC_WHAT_NEW_ZONE);
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_ZONE_SCREEN_NAME));
              PressSheetButton(sheet, PSBTN_BACK);
              const HWND what = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
              CheckRadioButton(what, IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE, IDC_WHAT_NEW_SERVER);
              PressSheetButton(sheet, PSBTN_NEXT);
              const HWND server = WaitForPage(sheet, IDC_DNS_NAME);
              ASSERT_TRUE(server);
              dns_driver::FillServer(server, {L"ns2", L"ns2.example.org"});
              SaveScreenshot(L"dns-wizard-server-de");
              PressSheetButton(sheet, PSBTN_NEXT);
              const HWND zonePage = WaitForPage(sheet, IDC_ZONE_SCREEN_NAME);
              ASSERT_TRUE(zonePage);
              dns_driver::FillZone(zonePage, {L"Zone", L"example.test", L"www"});
              SaveScreenshot(L"dns-wizard-zone-de");
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              SaveScreenshot(L"dns-wizard-confirm-de");
              // Cancel on the summary page adds nothing, so only ns1 remains.
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_EQ(list->GetChildCount(), 1u);
}

}  // namespace
