// An SMTP server and an e-mail address made with the SMTP assistant, driven
// as a user would, then updated as a connection's pass does: the message
// reaches the aiosmtpd of the smtp_peer fixture (tests/targets).

#include <gtest/gtest.h>

#include "config/Identity.h"
#include "config/Profile.h"
#include "targets/Email.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/support/UiDriver.h"
#include "tests/support/Winsock.h"
#include "tests/targets/SmtpPeer.h"
#include "tests/ui/SmtpAssistantDriver.h"
#include "ui/SmtpWizardSheet.h"

namespace {

TEST(SmtpAssistantPeerTest, AnAddressMadeWithTheAssistantIsMailedOnAnUpdate)
{
    // The Winsock object is declared first, so it is destroyed last, after every other local that
    // may still use the network.
    Winsock winsock;
    tree_test::RegistryScope registry;
    tree_test::FakeServices services;
    tree_test::FakeConnection lan{L"LAN", false, L"198.51.100.7"};
    services.connections = {&lan};
    // Only the SMTP list type gets a real CSmtpServers; every other list type becomes a TestList,
    // so the identity can build all its lists while only SMTP is exercised.
    services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
        if (type == CSmtpServers::kType)
            return std::make_unique<CSmtpServers>(parent);
        return std::make_unique<tree_test::TestList>(parent, type, true);
    };
    CProfile profile{&services};
    profile.GetCurrentIdentity()->SetUserName(L"Alice");
    // The static_cast relies on the factory above having made a CSmtpServers for kType; the
    // assertion only checks that the list exists.
    auto* list = static_cast<CSmtpServers*>(profile.GetCurrentIdentity()->GetList(CSmtpServers::kType));
    ASSERT_NE(list, nullptr);

    const std::wstring port = std::to_wstring(smtp_peer::Port("all"));
    int result = -1;
    // The first lambda runs the assistant, which blocks in its modal loop; the second gets the UI
    // thread's id and works the sheet. result stays -1 if Run never returns.
    ui_driver::RunWhileModal([&] { result = CSmtpWizardSheet::Run(*list, nullptr); },
                             [&](DWORD uiThread) {
                                 const HWND sheet = ui_driver::WaitForWindow(
                                     [&] { return ui_driver::FindThreadWindow(uiThread, L"#32770"); });
                                 ASSERT_NE(sheet, nullptr);
                                 // The account fields are name, server, port, sender, login and
                                 // password, then the recipient; false asks the driver to finish
                                 // rather than cancel.
                                 smtp_driver::CreateServerAndAddress(
                                     sheet, uiThread,
                                     {L"Local", L"127.0.0.1", port, L"sender@example.test", L"user",
                                      smtp_peer::kPassword},
                                     {L"Ann Lee", L"ann@example.test"}, L"", false);
                             });
    // 12325 is the result a finished run of the assistant returns in these tests.
    ASSERT_EQ(result, 12325);
    ASSERT_EQ(list->GetChildCount(), 1u);
    auto* account = dynamic_cast<CSmtpAccount*>(list->GetChild(0));
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(account->GetChildCount(), 1u);
    auto* email = dynamic_cast<CEmail*>(account->GetChild(0));
    ASSERT_NE(email, nullptr);

    // The fake LAN connection starts the update, which ends later; the pump below waits for it.
    ASSERT_TRUE(email->BeginUpdate(lan, true));
    // Pumps until the status leaves kUpdating and no queued job is running, so the mail has been
    // handed to the peer before it is read.
    ASSERT_TRUE(services.PumpUntil([&] {
        return email->GetStatus() != item_rules::kUpdating && services.queue.GetRunningCount() == 0;
    }));
    EXPECT_EQ(email->GetStatus(), item_rules::kUpToDate);
    const auto mail = smtp_peer::LastMail("all");
    ASSERT_FALSE(mail.empty());
    EXPECT_EQ(mail.at("subject"), "198.51.100.7 (Alice)");
    EXPECT_EQ(mail.at("from"), "Alice <sender@example.test>");
    EXPECT_EQ(mail.at("to"), "Ann Lee <ann@example.test>");
    EXPECT_NE(mail.at("body").find("Alice was assigned IP address: 198.51.100.7."), std::string::npos);
}

}  // namespace
