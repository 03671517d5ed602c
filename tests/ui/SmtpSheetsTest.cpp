// The SMTP account and e-mail sheets, the SMTP list's information and the
// SMTP assistant, opened through the items as the engine opens them and
// driven as a user would, with screenshots in English and German.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config/Identity.h"
#include "targets/Email.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "tests/config/RecordingItemTree.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/SmtpAssistantDriver.h"
#include "tests/ui/UiEngine.h"
#include "ui/ItemSheets.h"
#include "ui/UiResources.h"

using namespace ui_driver;

namespace {

// Each test starts from a saved profile with the single identity Home, an engine that loads it,
// CItemSheets as the item windows so that EditProperties, ShowInformation and RunAssistant open
// real sheets, and that identity's SMTP list, to which tests add items directly.
class SmtpSheetsTest : public UiEngineTest {
protected:
    void SetUp() override
    {
        // Written before the engine is made and loaded, so that LoadProfile finds Home and makes
        // it the current identity used below.
        WriteIdentities({L"Home"}, L"Home");
        engine = MakeEngine();
        engine->LoadProfile();
        // Every sheet in these tests is reached through item calls only, which go through these
        // item windows.
        engine->SetItemWindows(std::make_unique<CItemSheets>(*engine));
        CIdentity* identity = engine->GetCurrentIdentity();
        ASSERT_NE(identity, nullptr);
        // dynamic_cast, so a list of another class fails the assertion instead of being used as an
        // SMTP list.
        list = dynamic_cast<CSmtpServers*>(identity->GetList(CSmtpServers::kType));
        ASSERT_NE(list, nullptr);
    }

    // Appends an account and fills server and sender, the fields the account checks refuse when
    // blank, so OK on its sheet can succeed; the port is left alone and the sheets show it as 25.
    // The reference stays valid while the list keeps the child.
    CSmtpAccount& AddAccount(const wchar_t* name)
    {
        auto* account = static_cast<CSmtpAccount*>(list->AppendChild(std::make_unique<CSmtpAccount>(list, name)));
        account->SetServer(L"mail.example.test");
        account->SetEmail(L"sender@example.test");
        return *account;
    }

    // Appends a recipient with only its address set, so its subject check box opens unticked
    // unless a test sets a subject template.
    static CEmail& AddEmail(CSmtpAccount& account, const wchar_t* name, const wchar_t* address)
    {
        auto* email = static_cast<CEmail*>(account.AppendChild(std::make_unique<CEmail>(&account, name)));
        email->SetAddress(address);
        return *email;
    }

    // Runs open (which shows a sheet) while driver works the sheet.
    static void Drive(const std::function<void()>& open, const std::function<void(HWND sheet, DWORD uiThread)>& driver)
    {
        // The sheet is the UI thread's first window of the standard dialog class #32770; if none
        // appears, the failed ASSERT returns from this lambda only, so driver is not run.
        RunWhileModal(open, [&](DWORD uiThread) {
            const HWND sheet = WaitForWindow([&] { return FindThreadWindow(uiThread, L"#32770"); });
            ASSERT_NE(sheet, nullptr);
            driver(sheet, uiThread);
        });
    }

    // Shows page index of the sheet and waits until the control is on it.
    static HWND ShowPage(HWND sheet, int index, int controlId)
    {
        // WaitForPage returns the page holding controlId, which callers assert is non-null, so
        // they know the switch took effect.
        PropSheet_SetCurSel(sheet, nullptr, index);
        return WaitForPage(sheet, controlId);
    }

    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
    // Only BST_CHECKED counts; an indeterminate box reads as unticked.
    static bool Ticked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

    // Screenshots of both pages of the account's sheet, and of the
    // e-mail's general page.
    void ShootSheets(CSmtpAccount& account, CEmail& email, const std::wstring& suffix)
    {
        Drive([&] { account.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  ASSERT_TRUE(WaitForPage(sheet, IDC_SMTP_NAME));
                  SaveScreenshot(L"smtp-account-general" + suffix);
                  // Page index 1 of the account sheet is the options page, recognised by its
                  // subject field.
                  ASSERT_TRUE(ShowPage(sheet, 1, IDC_MAIL_SUBJECT));
                  SaveScreenshot(L"smtp-account-options" + suffix);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
        Drive([&] { email.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  ASSERT_TRUE(WaitForPage(sheet, IDC_EMAIL_NAME));
                  SaveScreenshot(L"email-general" + suffix);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
        Drive([&] { list->ShowInformation(); },
              [&](HWND sheet, DWORD) {
                  ASSERT_TRUE(WaitForPage(sheet, IDC_SMTP_INFO_DEFAULT));
                  SaveScreenshot(L"smtp-servers-info" + suffix);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
    }

    // The engine owns the profile; list points into it and is only used while engine lives.
    std::unique_ptr<CQuorvex> engine;
    CSmtpServers* list = nullptr;
};

TEST_F(SmtpSheetsTest, AccountSheetRefusesWrongValuesAndStoresWhatIsTyped)
{
    // Two accounts, so renaming this one to "office" collides with "Office" regardless of case.
    CSmtpAccount& account = AddAccount(L"mail");
    AddAccount(L"Office");
    bool confirmed = false;
    std::wstring caption;
    std::vector<std::wstring> refusals;
    Drive([&] { confirmed = account.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_SMTP_NAME);
              ASSERT_TRUE(page);
              // Values are copied out here and checked after Drive returns, once the sheet is
              // closed.
              caption = WindowText(sheet);
              // A fresh account shows port 25, authentication unticked with its login and
              // clear-login controls disabled, and a masked password field.
              EXPECT_EQ(ControlText(page, IDC_SMTP_PORT), L"25");
              EXPECT_FALSE(Ticked(page, IDC_SMTP_AUTH));
              EXPECT_FALSE(Enabled(page, IDC_SMTP_LOGIN));
              EXPECT_FALSE(Enabled(page, IDC_SMTP_CLEAR_LOGIN));
              EXPECT_TRUE(GetWindowLongW(GetDlgItem(page, IDC_SMTP_PASSWORD), GWL_STYLE) & ES_PASSWORD);

              // Each wrong value in turn; the message names what is wrong.
              const struct {
                  int id;
                  const wchar_t* wrong;
                  const wchar_t* right;
              } steps[] = {
                  {IDC_SMTP_NAME, L"office", L"Provider"},
                  {IDC_SMTP_SERVER, L"", L"smtp.example.test"},
                  {IDC_SMTP_PORT, L"0", L"587"},
                  {IDC_SMTP_EMAIL, L"", L"me@example.test"},
                  {IDC_SMTP_EMAIL, L"me@example.test>\r\nRCPT TO:<x@y", L"me@example.test"},
                  {IDC_SMTP_TIMEOUT, L"1000", L"30"},
              };
              // Each step types a wrong value, presses OK, records the refusal and restores a
              // right value, so the next step trips only on its own field; the order of steps is
              // the order of the expected refusals.
              for (const auto& step : steps) {
                  SetControlText(page, step.id, step.wrong);
                  PressSheetButton(sheet, PSBTN_OK);
                  refusals.push_back(smtp_driver::Refusal(uiThread));
                  SetControlText(page, step.id, step.right);
              }

              // Authentication asks for both login and password.
              SetCheck(page, IDC_SMTP_AUTH, true);
              EXPECT_TRUE(Enabled(page, IDC_SMTP_LOGIN));
              EXPECT_TRUE(Enabled(page, IDC_SMTP_PASSWORD));
              // With both fields empty the login is refused first; once it is typed, the password
              // is refused.
              PressSheetButton(sheet, PSBTN_OK);
              refusals.push_back(smtp_driver::Refusal(uiThread));
              SetControlText(page, IDC_SMTP_LOGIN, L"me");
              PressSheetButton(sheet, PSBTN_OK);
              refusals.push_back(smtp_driver::Refusal(uiThread));
              SetControlText(page, IDC_SMTP_PASSWORD, L"Secret-Pa55");
              // Ticked so that the stored flags can be checked after OK.
              SetCheck(page, IDC_SMTP_CLEAR_LOGIN, true);
              SetCheck(page, IDC_SMTP_IGNORE_CERT, true);

              // "Use Defaults" puts back port 25.
              Click(page, IDC_SMTP_DEFAULTS);
              EXPECT_EQ(ControlText(page, IDC_SMTP_PORT), L"25");
              // Retyped after the defaults, so the stored 587 shows that the last value typed
              // wins.
              SetControlText(page, IDC_SMTP_PORT, L"587");

              const HWND options = ShowPage(sheet, 1, IDC_MAIL_SUBJECT);
              ASSERT_TRUE(options);
              // The subject and configure controls stay disabled until their own check boxes are
              // ticked.
              EXPECT_FALSE(Enabled(options, IDC_MAIL_SUBJECT));
              EXPECT_FALSE(Enabled(options, IDC_MAIL_CONFIGURE));
              SetCheck(options, IDC_MAIL_SUBJECT_CHECK, true);
              EXPECT_TRUE(Enabled(options, IDC_MAIL_SUBJECT));
              SetControlText(options, IDC_MAIL_SUBJECT, L"New address <Quorvex:i />");
              SetCheck(options, IDC_MAIL_TEMPLATES_CHECK, true);
              EXPECT_TRUE(Enabled(options, IDC_MAIL_CONFIGURE));
              // Every field is valid now, so OK closes the sheet and EditProperties returns true.
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"SMTP Account Properties");
    // Six refusals from the steps, in their order, then login and password from the authentication
    // part.
    EXPECT_EQ(refusals, (std::vector<std::wstring>{
                            L"This account already exists",
                            L"Invalid server name. This field cannot be blank.",
                            L"Invalid server port. The port number cannot be 0.",
                            L"Invalid e-mail address. This field cannot be blank.",
                            L"Invalid e-mail address. An address has the form name@example.org, without blanks or "
                            L"angle brackets.",
                            L"Invalid time-out. Enter a number of seconds between 0 and 999.",
                            L"Invalid login. This field cannot be blank.",
                            L"Invalid password. This field cannot be blank.",
                        }));
    EXPECT_TRUE(confirmed);
    // The stored values are the last ones typed on both pages, including the rename and the
    // subject template with its tag kept as text.
    EXPECT_EQ(account.GetLiteralName(), L"Provider");
    EXPECT_EQ(account.GetServer(), L"smtp.example.test");
    EXPECT_EQ(account.GetPort(), 587u);
    EXPECT_EQ(account.GetEmail(), L"me@example.test");
    EXPECT_EQ(account.GetTimeout(), 30u);
    EXPECT_EQ(account.GetLogin(), L"me");
    EXPECT_EQ(account.GetPassword(), L"Secret-Pa55");
    EXPECT_TRUE(account.GetAllowClearLogin());
    EXPECT_TRUE(account.GetIgnoreInvalidCert());
    EXPECT_EQ(account.GetSubjectTemplate(), L"New address <Quorvex:i />");
}

TEST_F(SmtpSheetsTest, UntickingStoresNothingAndCancelKeepsTheAccount)
{
    CSmtpAccount& account = AddAccount(L"mail");
    account.SetLogin(L"me");
    account.SetPassword(L"pw");
    account.SetAllowClearLogin(true);
    account.SetSubjectTemplate(L"Subject <Quorvex:i />");
    // With a subject and an online template set, both option check boxes open ticked.
    account.SetOnlineTemplate(L"C:\\templates\\online.txt");
    // Cancel runs first and OK second, so the OK pass starts from the untouched values; on OK,
    // unticking authentication, subject and templates clears what they govern, while Cancel keeps
    // everything including the server.
    for (const bool confirm : {false, true}) {
        Drive([&] { account.EditProperties(0); },
              [&](HWND sheet, DWORD) {
                  const HWND page = WaitForPage(sheet, IDC_SMTP_NAME);
                  ASSERT_TRUE(page);
                  EXPECT_TRUE(Ticked(page, IDC_SMTP_AUTH));
                  EXPECT_EQ(ControlText(page, IDC_SMTP_LOGIN), L"me");
                  SetCheck(page, IDC_SMTP_AUTH, false);
                  SetControlText(page, IDC_SMTP_SERVER, L"other.example.test");
                  const HWND options = ShowPage(sheet, 1, IDC_MAIL_SUBJECT);
                  ASSERT_TRUE(options);
                  EXPECT_TRUE(Ticked(options, IDC_MAIL_SUBJECT_CHECK));
                  EXPECT_TRUE(Ticked(options, IDC_MAIL_TEMPLATES_CHECK));
                  EXPECT_EQ(ControlText(options, IDC_MAIL_SUBJECT), L"Subject <Quorvex:i />");
                  SetCheck(options, IDC_MAIL_SUBJECT_CHECK, false);
                  SetCheck(options, IDC_MAIL_TEMPLATES_CHECK, false);
                  PressSheetButton(sheet, confirm ? PSBTN_OK : PSBTN_CANCEL);
              });
        EXPECT_EQ(account.GetServer(), confirm ? L"other.example.test" : L"mail.example.test");
        EXPECT_EQ(account.GetLogin(), confirm ? L"" : L"me");
        EXPECT_EQ(account.GetPassword(), confirm ? L"" : L"pw");
        // The clear-login flag goes with authentication: OK with authentication unticked clears
        // the flag as well.
        EXPECT_EQ(account.GetAllowClearLogin(), !confirm);
        EXPECT_EQ(account.GetSubjectTemplate(), confirm ? L"" : L"Subject <Quorvex:i />");
        // The online template is never shown on these pages, yet OK with the templates box
        // unticked clears it.
        EXPECT_EQ(account.GetOnlineTemplate(), confirm ? L"" : L"C:\\templates\\online.txt");
    }
}

TEST_F(SmtpSheetsTest, EmailSheetRefusesWrongValuesAndSelectShowsWhyItCannotPick)
{
    CSmtpAccount& account = AddAccount(L"mail");
    // A second recipient, so "BOB" collides with "Bob" regardless of case.
    CEmail& email = AddEmail(account, L"Ann Lee", L"ann@example.test");
    AddEmail(account, L"Bob", L"bob@example.test");
    bool confirmed = false;
    std::wstring caption, selectMessage;
    int pages = 0;
    std::vector<std::wstring> refusals;
    Drive([&] { confirmed = email.EditProperties(0); },
          [&](HWND sheet, DWORD uiThread) {
              const HWND page = WaitForPage(sheet, IDC_EMAIL_NAME);
              ASSERT_TRUE(page);
              caption = WindowText(sheet);
              // Read from the tab control, so the count is the pages the sheet really shows.
              pages = TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet));
              EXPECT_EQ(ControlText(page, IDC_EMAIL_ADDRESS), L"ann@example.test");
              EXPECT_FALSE(Ticked(page, IDC_MAIL_SUBJECT_CHECK));

              // No mail client here offers an address book: a message says
              // so and the fields stay.
              PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_EMAIL_SELECT, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_EMAIL_SELECT)));
              // Waits until the box is up, so the screenshot shows it.
              WaitForMessageBoxText(uiThread);
              SaveScreenshot(L"email-select-message");
              selectMessage = smtp_driver::Refusal(uiThread);
              // A failed select leaves the name as it was.
              EXPECT_EQ(ControlText(page, IDC_EMAIL_NAME), L"Ann Lee");

              const struct {
                  int id;
                  const wchar_t* wrong;
                  const wchar_t* right;
              } steps[] = {
                  {IDC_EMAIL_NAME, L"", L"Ann"},
                  {IDC_EMAIL_NAME, L"BOB", L"Ann"},
                  {IDC_EMAIL_ADDRESS, L"", L"ann@example.org"},
                  {IDC_EMAIL_ADDRESS, L"Ann <ann@example.org>", L"ann@example.org"},
              };
              // Blank name, a name taken by "Bob" in another case, blank address, then an address
              // with a display name and angle brackets, each refused in this order.
              for (const auto& step : steps) {
                  SetControlText(page, step.id, step.wrong);
                  PressSheetButton(sheet, PSBTN_OK);
                  refusals.push_back(smtp_driver::Refusal(uiThread));
                  SetControlText(page, step.id, step.right);
              }
              // Ticking the subject check box lets the subject field take text, which OK stores as
              // the template.
              SetCheck(page, IDC_MAIL_SUBJECT_CHECK, true);
              SetControlText(page, IDC_MAIL_SUBJECT, L"<Quorvex:i /> for Ann");
              SaveScreenshot(L"email-general-filled");
              // Page index 1 of the e-mail sheet is the connections page, recognised by
              // IDC_BINDING_PRIMARY.
              ASSERT_TRUE(ShowPage(sheet, 1, IDC_BINDING_PRIMARY));
              SaveScreenshot(L"email-connections");
              PressSheetButton(sheet, PSBTN_OK);
          });
    EXPECT_EQ(caption, L"E-mail Address Properties");
    EXPECT_EQ(pages, 2);   // general and connections
    // Wine's Simple MAPI has no address book.
    EXPECT_NE(selectMessage.find(L"MAPI Error"), std::wstring::npos) << std::string(selectMessage.begin(), selectMessage.end());
    EXPECT_EQ(refusals, (std::vector<std::wstring>{
                            L"Invalid user name. This field cannot be blank.",
                            L"This user already exists",
                            L"Invalid e-mail address. This field cannot be blank.",
                            L"Invalid e-mail address. An address has the form name@example.org, without blanks or "
                            L"angle brackets.",
                        }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(email.GetLiteralName(), L"Ann");
    EXPECT_EQ(email.GetAddress(), L"ann@example.org");
    EXPECT_EQ(email.GetSubjectTemplate(), L"<Quorvex:i /> for Ann");
}

TEST_F(SmtpSheetsTest, EmailCancelKeepsTheItem)
{
    CSmtpAccount& account = AddAccount(L"mail");
    CEmail& email = AddEmail(account, L"Ann Lee", L"ann@example.test");
    email.SetSubjectTemplate(L"Hello");
    // Starts true, so false afterwards proves what EditProperties returned on Cancel.
    bool confirmed = true;
    Drive([&] { confirmed = email.EditProperties(0); },
          [&](HWND sheet, DWORD) {
              const HWND page = WaitForPage(sheet, IDC_EMAIL_NAME);
              ASSERT_TRUE(page);
              EXPECT_TRUE(Ticked(page, IDC_MAIL_SUBJECT_CHECK));
              SetControlText(page, IDC_EMAIL_NAME, L"Renamed");
              SetControlText(page, IDC_EMAIL_ADDRESS, L"other@example.test");
              SetCheck(page, IDC_MAIL_SUBJECT_CHECK, false);
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_FALSE(confirmed);
    // Name, address and subject template all keep their values although each was changed or
    // cleared before Cancel.
    EXPECT_EQ(email.GetLiteralName(), L"Ann Lee");
    EXPECT_EQ(email.GetAddress(), L"ann@example.test");
    EXPECT_EQ(email.GetSubjectTemplate(), L"Hello");
}

TEST_F(SmtpSheetsTest, InformationNamesTheDefaultAccount)
{
    // Opens the list's information sheet, reads the account count and the default account's name,
    // closes it with Cancel and returns them joined as "count|name".
    const auto readDefault = [&] {
        std::wstring caption, count, name;
        Drive([&] { list->ShowInformation(); },
              [&](HWND sheet, DWORD) {
                  const HWND page = WaitForPage(sheet, IDC_SMTP_INFO_DEFAULT);
                  ASSERT_TRUE(page);
                  caption = WindowText(sheet);
                  count = ControlText(page, IDC_INFO_COUNT);
                  name = ControlText(page, IDC_SMTP_INFO_DEFAULT);
                  PressSheetButton(sheet, PSBTN_CANCEL);
              });
        EXPECT_EQ(caption, L"SMTP Server Properties");
        return count + L"|" + name;
    };
    // With no accounts the default reads "(none)"; after two are added the first is the default
    // until SetAsDefault moves it to the second.
    EXPECT_EQ(readDefault(), L"0|(none)");
    AddAccount(L"first");
    CSmtpAccount& second = AddAccount(L"second");
    EXPECT_EQ(readDefault(), L"2|first");
    second.SetAsDefault();
    EXPECT_EQ(readDefault(), L"2|second");
}

TEST_F(SmtpSheetsTest, ScreenshotsInEnglishAndGerman)
{
    CSmtpAccount& account = AddAccount(L"mail");
    account.SetLogin(L"me");
    account.SetPassword(L"pw");
    CEmail& email = AddEmail(account, L"Ann Lee", L"ann@example.test");
    ShootSheets(account, email, L"");
    // Kept alive for the second call; the assertion stops the test before the -de screenshots if
    // the German resources did not load.
    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    ShootSheets(account, email, L"-de");
}

TEST_F(SmtpSheetsTest, AssistantCreatesAServerWithAnAddressAndCancelLeavesNothing)
{
    // Cancel first, then finish: a cancelled run returns 2 and adds nothing, a finished one
    // returns 12325 and adds one account holding one address.
    for (const bool cancel : {true, false}) {
        int result = -1;
        std::wstring noAccount;
        Drive([&] { result = list->RunAssistant(); },
              [&](HWND sheet, DWORD uiThread) {
                  // With the list still empty, choosing an existing server is refused; the
                  // returned text is that refusal.
                  noAccount = smtp_driver::RefuseExistingServer(sheet, uiThread);
                  smtp_driver::CreateServerAndAddress(sheet, uiThread,
                                                      {L"Provider", L"smtp.example.test", L"", L"me@example.test",
                                                       L"me", L"Secret-Pa55"},
                                                      {L"Ann Lee", L"ann@example.test"}, L"", cancel);
              });
        EXPECT_EQ(noAccount, L"Please create an account first.");
        if (cancel) {
            EXPECT_EQ(result, 2);
            EXPECT_EQ(list->GetChildCount(), 0u);
            continue;
        }
        EXPECT_EQ(result, 12325);
        ASSERT_EQ(list->GetChildCount(), 1u);
        const auto* account = dynamic_cast<const CSmtpAccount*>(list->GetChild(0));
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->GetLiteralName(), L"Provider");
        EXPECT_EQ(account->GetServer(), L"smtp.example.test");
        // No port was given, and the account ends up with port 25.
        EXPECT_EQ(account->GetPort(), 25u);
        EXPECT_EQ(account->GetEmail(), L"me@example.test");
        EXPECT_EQ(account->GetLogin(), L"me");
        EXPECT_EQ(account->GetPassword(), L"Secret-Pa55");
        ASSERT_EQ(account->GetChildCount(), 1u);
        const auto* email = dynamic_cast<const CEmail*>(account->GetChild(0));
        ASSERT_NE(email, nullptr);
        EXPECT_EQ(email->GetLiteralName(), L"Ann Lee");
        EXPECT_EQ(email->GetAddress(), L"ann@example.test");
    }
}

TEST_F(SmtpSheetsTest, AssistantAddsAnAddressToAnExistingServer)
{
    CSmtpAccount& existing = AddAccount(L"mail");
    AddEmail(existing, L"Taken", L"taken@example.test");
    int result = -1;
    std::wstring taken, summary;
    Drive([&] { result = list->RunAssistant(); },
          [&](HWND sheet, DWORD uiThread) {
              HWND page = WaitForPage(sheet, IDC_WHAT_NEW_SERVER);
              ASSERT_TRUE(page);
              // Ticks IDC_WHAT_NEW_ZONE within the radio group that runs from IDC_WHAT_NEW_SERVER
              // to it; Next then leads to the address page, which the wait below checks.
              CheckRadioButton(page, IDC_WHAT_NEW_SERVER, IDC_WHAT_NEW_ZONE, IDC_WHAT_NEW_ZONE);
              PressSheetButton(sheet, PSBTN_NEXT);
              page = WaitForPage(sheet, IDC_EMAIL_ADDRESS);
              ASSERT_TRUE(page);
              // "taken" collides with the existing "Taken" regardless of case, so Next is refused
              // and the page stays.
              SetControlText(page, IDC_EMAIL_NAME, L"taken");
              SetControlText(page, IDC_EMAIL_ADDRESS, L"new@example.test");
              PressSheetButton(sheet, PSBTN_NEXT);
              taken = smtp_driver::Refusal(uiThread);
              SetControlText(page, IDC_EMAIL_NAME, L"New one");
              PressSheetButton(sheet, PSBTN_NEXT);
              page = WaitForPage(sheet, IDC_CREATE_SUMMARY);
              ASSERT_TRUE(page);
              // Waits until the summary mentions the new address; it names the server as "name
              // (host)" and the address as "name <address>", one per line.
              summary = smtp_driver::WaitForSummary(page, L"new@example.test");
              // Back from the confirmation leads to the address again.
              PressSheetButton(sheet, PSBTN_BACK);
              ASSERT_TRUE(WaitForPage(sheet, IDC_EMAIL_ADDRESS));
              // Next on the address page leads to the summary again, and Next on the summary
              // finishes the assistant.
              PressSheetButton(sheet, PSBTN_NEXT);
              ASSERT_TRUE(WaitForPage(sheet, IDC_CREATE_SUMMARY));
              PressSheetButton(sheet, PSBTN_NEXT);
          });
    EXPECT_EQ(taken, L"This user already exists");
    EXPECT_EQ(summary, L"SMTP server: mail (mail.example.test)\r\nE-mail address: New one <new@example.test>");
    EXPECT_EQ(result, 12325);
    // No new account: the address is appended to the existing one as its second child.
    EXPECT_EQ(list->GetChildCount(), 1u);
    ASSERT_EQ(existing.GetChildCount(), 2u);
    const auto* email = dynamic_cast<const CEmail*>(existing.GetChild(1));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->GetLiteralName(), L"New one");
    EXPECT_EQ(email->GetAddress(), L"new@example.test");
}

TEST_F(SmtpSheetsTest, AddingToTheListInTheServiceTreeRunsTheAssistant)
{
    // Records the texts put into the tree; the list's branch is inserted first so the new
    // account's texts appear below it.
    RecordingItemTree tree;
    ASSERT_TRUE(list->InsertTreeBranch(tree, nullptr, false));
    bool added = false;
    // AddChild runs the assistant and reports whether something was added.
    Drive([&] { added = list->AddChild(tree); },
          [&](HWND sheet, DWORD uiThread) {
              smtp_driver::CreateServerAndAddress(
                  sheet, uiThread, {L"Provider", L"smtp.example.test", L"", L"me@example.test", L"", L""},
                  {L"Ann Lee", L"ann@example.test"}, L"", false);
          });
    EXPECT_TRUE(added);
    ASSERT_EQ(list->GetChildCount(), 1u);
    const CItem* account = list->GetChild(0);
    // The only account is the default one.
    EXPECT_EQ(tree.TextsBelow(list), std::vector<std::wstring>{L"Provider (Default)"});
    // The account's own branch gets one entry, for its address.
    EXPECT_EQ(tree.TextsBelow(account).size(), 1u);

    // Cancelled: nothing is added.
    Drive([&] { added = list->AddChild(tree); },
          [&](HWND sheet, DWORD) {
              // Cancel is pressed on the assistant's first page, recognised by its first radio
              // button.
              ASSERT_TRUE(WaitForPage(sheet, IDC_WHAT_NEW_SERVER));
              PressSheetButton(sheet, PSBTN_CANCEL);
          });
    EXPECT_FALSE(added);
    EXPECT_EQ(list->GetChildCount(), 1u);
}

TEST_F(SmtpSheetsTest, AssistantScreenshotsInEnglishAndGerman)
{
    for (const std::wstring suffix : {L"", L"-de"}) {
        // Created only for the -de pass and destroyed at the end of that iteration; the first pass
        // runs without it.
        std::unique_ptr<CGermanResources> german;
        if (!suffix.empty())
            german = std::make_unique<CGermanResources>();
        int result = -1;
        Drive([&] { result = list->RunAssistant(); },
              [&](HWND sheet, DWORD uiThread) {
                  // Screenshots are named from "smtp-wizard" and the suffix; cancel is true, so
                  // each run returns 2 and the list stays empty.
                  smtp_driver::CreateServerAndAddress(
                      sheet, uiThread, {L"Provider", L"smtp.example.test", L"587", L"me@example.test", L"", L""},
                      {L"Ann Lee", L"ann@example.test"}, L"smtp-wizard", true, suffix);
              });
        EXPECT_EQ(result, 2);
    }
    EXPECT_EQ(list->GetChildCount(), 0u);
}

}  // namespace
