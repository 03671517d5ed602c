// The e-mail item's status sheet, in English and German, with
// screenshots.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/Identity.h"
#include "targets/Email.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/GermanResources.h"
#include "tests/ui/UiEngine.h"
#include "ui/ItemSheets.h"
#include "ui/UiResources.h"

using namespace ui_driver;

namespace {

// Builds one identity "Home" with an SMTP account "mail" on server mail.example.test holding one
// e-mail item, "Ann Lee". ReadStatus then opens that item's status sheet.
class MailSheetsTest : public UiEngineTest {
protected:
    void SetUp() override
    {
        // The identity list is written before the engine is made, so LoadProfile finds "Home" and
        // makes it current.
        WriteIdentities({L"Home"}, L"Home");
        engine = MakeEngine();
        engine->LoadProfile();
        // The item windows are given to the engine before any item is shown.
        engine->SetItemWindows(std::make_unique<CItemSheets>(*engine));
        CIdentity* identity = engine->GetCurrentIdentity();
        ASSERT_NE(identity, nullptr);
        // dynamic_cast yields null if the list of that type is not a CSmtpServers, and the
        // assertion then ends the set up.
        auto* list = dynamic_cast<CSmtpServers*>(identity->GetList(CSmtpServers::kType));
        ASSERT_NE(list, nullptr);
        // AppendChild takes ownership and returns a base pointer, which is cast back to the type
        // just made.
        auto* account = static_cast<CSmtpAccount*>(list->AppendChild(std::make_unique<CSmtpAccount>(list, L"mail")));
        account->SetServer(L"mail.example.test");
        email = static_cast<CEmail*>(account->AppendChild(std::make_unique<CEmail>(account, L"Ann Lee")));
        email->SetAddress(L"ann@example.test");
    }

    // The texts of the status sheet's controls, and its caption; a
    // screenshot by that name.
    std::vector<std::wstring> ReadStatus(const std::wstring& screenshot, std::wstring& caption)
    {
        std::vector<std::wstring> texts;
        RunWhileModal([&] { email->ShowInformation(); },
                      [&](DWORD uiThread) {
                          const HWND sheet = WaitForWindow([&] { return FindThreadWindow(uiThread, L"#32770"); });
                          ASSERT_NE(sheet, nullptr);
                          // Waits for the page that holds the recipient control, because the sheet
                          // can exist before its page has been created.
                          const HWND page = WaitForPage(sheet, IDC_ESTATUS_RECIPIENT);
                          ASSERT_TRUE(page);
                          caption = WindowText(sheet);
                          // This order fixes the indexes the test reads: recipient, server, last
                          // address, text, message.
                          for (int id : {IDC_ESTATUS_RECIPIENT, IDC_ESTATUS_SERVER, IDC_ESTATUS_LAST_ADDRESS,
                                         IDC_ESTATUS_TEXT, IDC_ESTATUS_MESSAGE})
                              texts.push_back(ControlText(page, id));
                          SaveScreenshot(screenshot);
                          // Cancel closes the sheet, and ShowInformation then returns.
                          PressSheetButton(sheet, PSBTN_CANCEL);
                      });
        return texts;
    }

    std::unique_ptr<CQuorvex> engine;
    CEmail* email = nullptr;
};

TEST_F(MailSheetsTest, StatusSheetShowsTheRecipientAndItsServer)
{
    std::wstring caption;
    const std::vector<std::wstring> texts = ReadStatus(L"email-status", caption);
    EXPECT_EQ(caption, L"E-mail Address Status");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], L"Ann Lee <ann@example.test>");
    // The server is shown with ":25" after it, though only the host name was set.
    EXPECT_EQ(texts[1], L"mail.example.test:25");
    EXPECT_EQ(texts[2], L"(unavailable)");
    EXPECT_EQ(texts[3], L"Not connected");
    // The message text is only required to be non-empty.
    EXPECT_FALSE(texts[4].empty());

    CGermanResources german;
    ASSERT_TRUE(german.IsLoaded());
    // The same sheet, read again with the German library loaded.
    const std::vector<std::wstring> germanTexts = ReadStatus(L"email-status-de", caption);
    EXPECT_EQ(caption, L"Status der E-Mail-Adresse");
    ASSERT_EQ(germanTexts.size(), 5u);
    // Only the recipient is compared here, because it comes from the item's data and not from the
    // resources.
    EXPECT_EQ(germanTexts[0], L"Ann Lee <ann@example.test>");
}

}  // namespace
