// E-mail items and the error report against aiosmtpd (the smtp_peer
// fixture): an item updated as a connection's pass does it, the message
// as Python's e-mail parser reads it, the refusals as the status shows
// them, and the report to two report addresses after a failed pass.
#include "config/Identity.h"
#include "config/Profile.h"
#include "targets/Email.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpNotifier.h"
#include "targets/SmtpServers.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/Winsock.h"
#include "tests/targets/SmtpPeer.h"
#include "util/Utf.h"

#include <gtest/gtest.h>

using namespace smtp_peer;

namespace {

// Posted by the report notifier's completion callback to the message window below; the handler
// runs on the test thread when that thread's messages are handled.
constexpr UINT kReportSent = WM_APP + 8;

// Each test gets a profile whose SMTP server list is the real CSmtpServers and whose other lists
// are test lists, plus one account, "mail", on the peer server named "all".
class EmailPeerTest : public ::testing::Test {
protected:
    EmailPeerTest()
    {
        m_services.connections = {&m_lan};
        // Only the SMTP list type gets the real class, so the notifier and items under test use
        // real code while the rest of the identity stays inert.
        m_services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CSmtpServers::kType)
                return std::make_unique<CSmtpServers>(parent);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
        CIdentity* identity = m_profile.GetCurrentIdentity();
        identity->SetUserName(L"Alice");
        m_list = static_cast<CSmtpServers*>(identity->GetList(CSmtpServers::kType));
        m_account = AddAccount(L"mail", "all");
    }

    CSmtpAccount* AddAccount(const std::wstring& name, const char* server)
    {
        auto* account =
            static_cast<CSmtpAccount*>(m_list->AppendChild(std::make_unique<CSmtpAccount>(m_list, name)));
        account->SetServer(L"127.0.0.1");
        account->SetPort(Port(server));
        account->SetLogin(L"user");
        account->SetPassword(kPassword);
        account->SetEmail(L"sender@example.test");
        return account;
    }

    CEmail* AddEmail(const std::wstring& name, const std::wstring& address)
    {
        auto* item = static_cast<CEmail*>(m_account->AppendChild(std::make_unique<CEmail>(m_account, name)));
        item->SetAddress(address);
        return item;
    }

    // Updates the item as a connection's pass does; its status.
    int Update(CEmail* item)
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros return void and this function
        // returns the status. The pump ends only when the item has left kUpdating and the queue
        // has no running job, so the status read afterwards is final.
        EXPECT_TRUE(item->BeginUpdate(m_lan, true));
        EXPECT_TRUE(m_services.PumpUntil([&] {
            return item->GetStatus() != item_rules::kUpdating && m_services.queue.GetRunningCount() == 0;
        }));
        return item->GetStatus();
    }

    // Converts to UTF-8 so wide texts can be compared with the peer's std::string fields and
    // printed in failure messages.
    static std::string Text(const std::wstring& text) { return utf::ToUtf8(text); }

    // Members are destroyed in reverse order: the profile, built on m_services, goes first, and
    // sockets are cleaned up last.
    Winsock m_winsock;
    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    tree_test::FakeConnection m_lan{L"LAN", false, L"198.51.100.4"};
    CProfile m_profile{&m_services};
    CSmtpServers* m_list = nullptr;
    CSmtpAccount* m_account = nullptr;
};

TEST_F(EmailPeerTest, AddressChangeMailsTheBuiltInBody)
{
    CEmail* item = AddEmail(L"Ann Lee", L"ann@example.test");
    ASSERT_EQ(Update(item), item_rules::kUpToDate) << Text(item->GetErrorText());
    auto mail = LastMail("all");
    EXPECT_EQ(mail.at("subject"), "198.51.100.4 (Alice)");
    EXPECT_EQ(mail.at("from"), "Alice <sender@example.test>");
    EXPECT_EQ(mail.at("to"), "Ann Lee <ann@example.test>");
    EXPECT_EQ(mail.at("type"), "text/plain");
    // The body is searched for the line end spelled as the escape characters \r\n, as the peer's
    // record gives it.
    EXPECT_NE(mail.at("body").find("Alice was assigned IP address: 198.51.100.4.\\r\\n"), std::string::npos)
        << mail.at("body");
    EXPECT_NE(mail.at("body").find("This message was sent by Quorvex."), std::string::npos);
    // No subject of the item's own was set, so the subject above is the built-in one.
    EXPECT_TRUE(item->GetSubject().empty());

    // Offline, with the account's subject: the offline body.
    m_account->SetSubjectTemplate(L"<Quorvex:u /> is <Quorvex:s />");
    // With the connection offline, the account's template fills its status tag with "Offline" and
    // the offline body is used instead.
    m_lan.online = false;
    ASSERT_EQ(Update(item), item_rules::kUpToDate) << Text(item->GetErrorText());
    mail = LastMail("all");
    EXPECT_EQ(mail.at("subject"), "Alice is Offline");
    EXPECT_EQ(mail.at("body").find("Alice has gone offline at "), 0u) << mail.at("body");
}

TEST_F(EmailPeerTest, HtmlTemplateGivesAnAlternative)
{
    // The process id in the file name keeps test processes running side by side from sharing one
    // template file.
    const std::filesystem::path page =
        std::filesystem::temp_directory_path() / (L"qx-mail-" + std::to_wstring(GetCurrentProcessId()) + L".htm");
    std::ofstream(page, std::ios::binary) << "<p>New address: <Quorvex:i /> \xC3\xA9</p>\n";
    CEmail* item = AddEmail(L"Ann Lee", L"ann@example.test");
    item->SetOnlineTemplate(page.wstring());
    item->SetSubjectTemplate(L"Address <Quorvex:i />");
    const int status = Update(item);
    // Removed before the assertion so that a failed update does not leave the file behind.
    std::filesystem::remove(page);
    ASSERT_EQ(status, item_rules::kUpToDate) << Text(item->GetErrorText());
    const auto mail = LastMail("all");
    EXPECT_EQ(mail.at("subject"), "Address 198.51.100.4");
    EXPECT_EQ(mail.at("type"), "multipart/alternative");
    // The parts' types joined by '|': a plain part built from the built-in text, then the HTML
    // page, which follows a '|' in the body.
    EXPECT_EQ(mail.at("part"), "text/plain|text/html");
    const std::string body = mail.at("body");
    EXPECT_NE(body.find("Alice was assigned IP address: 198.51.100.4."), std::string::npos) << body;
    EXPECT_NE(body.find(Text(L"|<p>New address: 198.51.100.4 \u00E9</p>")), std::string::npos) << body;
}

TEST_F(EmailPeerTest, RefusalsShowTheServersReply)
{
    CEmail* refused = AddEmail(L"Nobody", L"refused@example.test");
    EXPECT_EQ(Update(refused), item_rules::kUpdateFailed);
    // A refused recipient fails the update, not the connection, and the server's reply is kept
    // word for word.
    EXPECT_EQ(Text(refused->GetErrorText()), "550 5.1.1 <refused@example.test>: no such user");

    m_account->SetPassword(L"wrong");
    CEmail* item = AddEmail(L"Ann Lee", L"ann@example.test");
    EXPECT_EQ(Update(item), item_rules::kConnectionFailed);
    // rfind at position 0 tests that the error text begins with the authentication refusal code
    // 535.
    EXPECT_EQ(Text(item->GetErrorText()).rfind("535", 0), 0u) << Text(item->GetErrorText());

    m_account->SetServer(L"");
    // An empty server name fails the connection with a fixed text rather than a reply from the
    // server.
    EXPECT_EQ(Update(item), item_rules::kConnectionFailed);
    EXPECT_EQ(item->GetErrorText(), L"Invalid server name.");
}

TEST_F(EmailPeerTest, FailedPassMailsAReportToEveryReportAddress)
{
    // One failed and one successful item, so the report must name only the failed one.
    CEmail* refused = AddEmail(L"Nobody", L"refused@example.test");
    ASSERT_EQ(Update(refused), item_rules::kUpdateFailed);
    CEmail* fine = AddEmail(L"Ann Lee", L"ann@example.test");
    ASSERT_EQ(Update(fine), item_rules::kUpToDate);

    std::vector<CNotifier*> done;
    // Runs on the test thread: completes the notifier there and records it, which ends the pump
    // below.
    CMessageWindow window(kReportSent, [&](WPARAM, LPARAM notifier) {
        auto* sent = reinterpret_cast<CNotifier*>(notifier);
        sent->OnComplete();
        done.push_back(sent);
    });
    // Two report addresses, the first without a display name; the callback posts the notifier as
    // lParam, and its result tells whether the post succeeded.
    CSmtpNotifier notifier(m_profile, m_services,
                           {{L"", L"first@example.test"}, {L"Bob Report", L"second@example.test"}},
                           [&window](CNotifier* sent) { return window.Post(0, reinterpret_cast<LPARAM>(sent)); });
    ASSERT_TRUE(notifier.Notify());
    ASSERT_TRUE(m_services.PumpUntil([&] { return !done.empty(); }));
    EXPECT_TRUE(notifier.WasSent()) << Text(notifier.GetClient().GetLastErrorText());
    // OnComplete has been called by now, so no notifier is still counted as running.
    EXPECT_EQ(CNotifier::GetRunningCount(), 0);

    const auto mail = LastMail("all");
    EXPECT_EQ(mail.at("rcpts"), "first@example.test,second@example.test");
    EXPECT_EQ(mail.at("to"), "first@example.test, Bob Report <second@example.test>");
    EXPECT_EQ(mail.at("subject"), "Quorvex Error Report");
    const std::string body = mail.at("body");
    EXPECT_EQ(body.find("\\r\\nReport generated on "), 0u) << body;
    // The connection line is followed by a rule of 56 dashes and a blank line before the failed
    // item's entry.
    EXPECT_NE(body.find("Connection: LAN (Online)\\r\\n" + std::string(56, '-') +
                        "\\r\\n\\r\\nrefused@example.test (198.51.100.4)\\r\\nStatus: "),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("ann@example.test"), std::string::npos) << body;
    ASSERT_FALSE(m_services.log.empty());
    EXPECT_EQ(m_services.log.back().text, L"Sending of an error notification to first@example.test, second@example.test");
}

TEST_F(EmailPeerTest, NoReportWithoutFailuresOrWithoutAnAccount)
{
    CEmail* fine = AddEmail(L"Ann Lee", L"ann@example.test");
    ASSERT_EQ(Update(fine), item_rules::kUpToDate);
    CSmtpNotifier notifier(m_profile, m_services, {{L"", L"first@example.test"}}, {});
    // With no failed item there is nothing to report, so Notify declines even with a report
    // address.
    EXPECT_FALSE(notifier.Notify());

    fine->SetAddress(L"refused@example.test");
    ASSERT_EQ(Update(fine), item_rules::kUpdateFailed);
    // After the update fails, the report text does contain the failed address, so the refusal
    // below comes from the missing account alone.
    EXPECT_TRUE(notifier.BuildReport().find(L"refused@example.test") != std::wstring::npos);
    // The failed item goes with its account: no SMTP account, no report.
    m_list->DeleteChildren();
    EXPECT_FALSE(notifier.Notify());
}

}  // namespace
