// SMTP accounts and e-mail items in the registry: their values, the
// default account, and the choice of subject and template of an update.
#include "config/Identity.h"
#include "config/IniFile.h"
#include "config/Profile.h"
#include "targets/Email.h"
#include "targets/SMTP.h"
#include "targets/SMTPMessage.h"
#include "targets/SmtpAccount.h"
#include "targets/SmtpServers.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/ddns/HostFixture.h"

#include <gtest/gtest.h>

namespace {

class SmtpItemsTest : public ::testing::Test {
protected:
    SmtpItemsTest()
    {
        // The factory builds a real CSmtpServers for the SMTP list type and a generic test list
        // for every other type, so a profile's identities get the list under test.
        m_services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
            if (type == CSmtpServers::kType)
                return std::make_unique<CSmtpServers>(parent);
            return std::make_unique<tree_test::TestList>(parent, type, true);
        };
    }

    static CSmtpServers* List(CProfile& profile)
    {
        // The static_cast relies on the factory above building CSmtpServers for kType.
        return static_cast<CSmtpServers*>(profile.GetCurrentIdentity()->GetList(CSmtpServers::kType));
    }

    tree_test::RegistryScope m_registry;
    tree_test::FakeServices m_services;
    // Members are built in declaration order, so the registry scope and the services exist before
    // the profile that takes their address.
    CProfile m_profile{&m_services};
};

TEST_F(SmtpItemsTest, AccountsItemsAndTheDefaultSurviveASave)
{
    CSmtpServers* list = List(m_profile);
    auto* first = static_cast<CSmtpAccount*>(list->AppendChild(std::make_unique<CSmtpAccount>(list, L"first")));
    auto* second = static_cast<CSmtpAccount*>(list->AppendChild(std::make_unique<CSmtpAccount>(list, L"second")));
    // No default has been named yet, so the first account counts as default.
    EXPECT_TRUE(first->IsDefault());  // no default named: the first account
    second->SetAsDefault();
    EXPECT_TRUE(second->IsDefault());
    // Naming a new default takes the role from the old one; only one account is default.
    EXPECT_FALSE(first->IsDefault());
    second->SetServer(L"mail.example.test");
    second->SetPort(465);
    second->SetEmail(L"me@example.test");
    second->SetLogin(L"user");
    second->SetPassword(L"Secret-Pa55");
    second->SetSubjectTemplate(L"<Quorvex:i />");
    second->SetAllowClearLogin(true);
    second->SetIgnoreInvalidCert(true);
    second->SetTimeout(45);
    auto* item = static_cast<CEmail*>(second->AppendChild(std::make_unique<CEmail>(second, L"Ann Lee")));
    item->SetAddress(L"ann@example.test");
    item->SetSubjectTemplate(L"Hi <Quorvex:u />");
    item->SetOnlineTemplate(L"C:\\t\\on.htm");
    ASSERT_TRUE(m_profile.SaveIdentities());

    // A second profile over the same services and registry scope reads back what the first one
    // saved.
    CProfile loaded(&m_services);
    loaded.LoadIdentities();
    CSmtpAccount* account = List(loaded)->GetDefaultAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetLiteralName(), L"second");
    EXPECT_EQ(account->GetServer(), L"mail.example.test");
    EXPECT_EQ(account->GetPort(), 465u);
    EXPECT_EQ(account->GetEmail(), L"me@example.test");
    EXPECT_EQ(account->GetPassword(), L"Secret-Pa55");
    EXPECT_EQ(account->GetSubjectTemplate(), L"<Quorvex:i />");
    EXPECT_TRUE(account->GetAllowClearLogin());
    EXPECT_TRUE(account->GetIgnoreInvalidCert());
    EXPECT_EQ(account->GetTimeout(), 45u);
    ASSERT_EQ(account->GetChildCount(), 1u);
    const auto* email = dynamic_cast<const CEmail*>(account->GetChild(0));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->GetAddress(), L"ann@example.test");
    // After loading, the item's display name is its address, not the "Ann Lee" given when it was
    // created.
    EXPECT_EQ(email->GetDisplayName(), L"ann@example.test");
    EXPECT_EQ(email->GetSubjectTemplate(), L"Hi <Quorvex:u />");
    EXPECT_EQ(email->GetOnlineTemplate(), L"C:\\t\\on.htm");
    EXPECT_EQ(email->GetTypeName(), L"SMTP");

    // A default that names no account any more falls back to the first.
    ASSERT_NE(List(loaded)->RemoveChild(account), nullptr);
    ASSERT_NE(List(loaded)->GetDefaultAccount(), nullptr);
    EXPECT_EQ(List(loaded)->GetDefaultAccount()->GetLiteralName(), L"first");
}

TEST_F(SmtpItemsTest, TheDefaultSurvivesAnExportAndAnImport)
{
    CSmtpServers* list = List(m_profile);
    list->AppendChild(std::make_unique<CSmtpAccount>(list, L"first"));
    auto* second = static_cast<CSmtpAccount*>(list->AppendChild(std::make_unique<CSmtpAccount>(list, L"second")));
    second->SetAsDefault();
    second->SetTimeout(20);
    CIniFile exported;
    m_profile.ExportIdentities(exported);

    tree_test::FakeServices otherServices;
    // The importing profile has its own services but the same factory, so the imported identity
    // gets a CSmtpServers list.
    otherServices.factory = m_services.factory;
    CProfile imported(&otherServices);
    std::wstring badName;
    ASSERT_EQ(imported.ImportIdentities(exported, badName), 0u);
    // The identity is looked up by the exporting profile's current identity name; the default
    // account must travel with it.
    const CIdentity* identity = imported.FindIdentity(m_profile.GetCurrentIdentity()->GetLiteralName());
    ASSERT_NE(identity, nullptr);
    const auto* importedList = static_cast<const CSmtpServers*>(identity->GetList(CSmtpServers::kType));
    ASSERT_EQ(importedList->GetChildCount(), 2u);
    const CSmtpAccount* account = importedList->GetDefaultAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->GetLiteralName(), L"second");
    EXPECT_EQ(account->GetTimeout(), 20u);
}

// A mail waits for a dead server as long as the account says, else as long
// as the program's time-out, else the client's own ten seconds (the
// program's time-out is off).
TEST(SmtpTimeout, TheAccountsElseTheProgramsElseTheClientsOwn)
{
    host_test::FakeEnvironment environment;
    CSmtpServers list(nullptr, &environment);
    auto* account = static_cast<CSmtpAccount*>(list.AppendChild(std::make_unique<CSmtpAccount>(&list, L"mail")));
    // Worked order: {45, 30} gives the account's 45; {0, 30} gives the program's 30; {0, 0} leaves
    // the client's own 10.
    const struct {
        DWORD account, program, expected;
    } cases[] = {{45, 30, 45}, {0, 30, 30}, {0, 0, 10}};
    for (const auto& c : cases) {
        account->SetTimeout(c.account);
        environment.timeoutSeconds = c.program;
        // A fresh client and message on each pass mean no value set by an earlier Configure can
        // carry over.
        CSMTP client;
        CSMTPMessage message;
        account->Configure(client, message);
        EXPECT_EQ(client.GetTimeoutSeconds(), c.expected) << "account " << c.account << ", program " << c.program;
    }
}

}  // namespace
