// What the dynamic DNS assistant builds: nothing joins the configuration
// before Create; a reset (another service, another account or name)
// discards only what the assistant made itself; Create hands the account
// and host over with the values of the pages.

#include <gtest/gtest.h>

#include "ddns/DdnsAccount.h"
#include "ddns/DdnsPendingItems.h"
#include "ddns/DdnsService.h"
#include "ddns/DdnsServices.h"
#include "ddns/Host.h"
#include "tests/ddns/HostFixture.h"

using namespace host_test;

namespace {

// Two loaded HTTP services: Fictional, with one user setting whose default is 7, and Other.
// Fictional already holds the account Family, which the pending items must never delete.
class DdnsPendingItems : public testing::Test {
protected:
    DdnsPendingItems()
    {
        environment.WritePlugin(L"fictional.dns",
                                HttpPlugin(L"Fictional", L"http://localhost/nic", L"",
                                           L"[Dynamic-Common]\nrecord=7,number\n"));
        environment.WritePlugin(L"other.dns", HttpPlugin(L"Other", L"http://localhost/other"));
        // Loads every plug-in, so both services exist before they are looked up.
        tree.List()->LoadAllServices();
        service = tree.List()->FindService(L"Fictional");
        other = tree.List()->FindService(L"Other");
        existing = static_cast<CDdnsAccount*>(
            service->AppendChild(std::make_unique<CDdnsAccount>(service, L"Family")));
        existing->SetLogin(L"family");
    }

    FakeEnvironment environment;
    DdnsTree tree{environment};
    CDdnsService* service = nullptr;
    CDdnsService* other = nullptr;
    CDdnsAccount* existing = nullptr;
};

// A new account and its host exist before Create but stay outside the service; Create appends them
// with the login, password and host values given.
TEST_F(DdnsPendingItems, NewAccountAndHostJoinTheServiceOnlyWhenCreated)
{
    CDdnsPendingItems pending;
    EXPECT_TRUE(pending.ChooseService(service));
    ASSERT_TRUE(pending.PrepareNewAccount(L"Work"));
    ASSERT_TRUE(pending.GetAccount());
    ASSERT_TRUE(pending.GetHost());
    EXPECT_EQ(pending.GetAccount()->GetService(), service);
    EXPECT_FALSE(pending.AccountBelongsToService());
    // Only Family is under the service while the items are pending.
    EXPECT_EQ(service->GetChildCount(), 1u);
    ASSERT_EQ(pending.GetHost()->GetSettings().size(), 1u);  // the service's settings come with the host
    EXPECT_EQ(pending.GetHost()->GetSettings()[0].value, L"7");

    const CDdnsPendingItems::HostValues values{L"Home", L"home", L"static.fictional.test", false, false, false};
    ASSERT_TRUE(pending.Create(L"alice", L"s3cret", &values));
    ASSERT_EQ(service->GetChildCount(), 2u);
    // FindChild ignores case: the account named Work is found as work.
    auto* account = static_cast<CDdnsAccount*>(service->FindChild(L"work"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->GetLogin(), L"alice");
    EXPECT_EQ(account->GetPassword(), L"s3cret");
    EXPECT_TRUE(account->IsIncluded());
    ASSERT_EQ(account->GetChildCount(), 1u);
    auto* host = static_cast<CHost*>(account->GetChild(0));
    EXPECT_EQ(host->GetLiteralName(), L"Home");
    EXPECT_EQ(host->GetDisplayName(), L"home.static.fictional.test");
    EXPECT_FALSE(host->IsDynamic());
    EXPECT_FALSE(host->IsOwnDomain());
}

// Create without host values hands over only the account; the pending host is not added.
TEST_F(DdnsPendingItems, AccountWithoutHostLeavesTheHostOut)
{
    CDdnsPendingItems pending;
    pending.ChooseService(service);
    ASSERT_TRUE(pending.PrepareNewAccount(L"Work"));
    ASSERT_TRUE(pending.Create(L"alice", L"", nullptr));
    auto* account = service->FindChild(L"Work");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->GetChildCount(), 0u);
}

// Repeating the same choice changes nothing; a different service or account discards the pending
// items, and an existing account is neither removed nor changed.
TEST_F(DdnsPendingItems, ResetsKeepTheSameChoiceAndDiscardOnlyWhatTheAssistantMade)
{
    CDdnsPendingItems pending;
    pending.ChooseService(service);
    ASSERT_TRUE(pending.PrepareNewAccount(L"Work"));
    CHost* host = pending.GetHost();
    // The same name in another case keeps the pending items as they are.
    ASSERT_TRUE(pending.PrepareNewAccount(L"WORK"));
    EXPECT_EQ(pending.GetHost(), host);
    EXPECT_EQ(pending.GetAccount()->GetLiteralName(), L"Work");
    // Choosing the same service again returns false and keeps the pending host.
    EXPECT_FALSE(pending.ChooseService(service));
    EXPECT_EQ(pending.GetHost(), host);

    // An existing account is taken as it is and never deleted.
    ASSERT_TRUE(pending.PrepareExistingAccount(*existing));
    EXPECT_EQ(pending.GetAccount(), existing);
    EXPECT_TRUE(pending.AccountBelongsToService());
    // The new host is made for the existing account but not yet appended to it.
    EXPECT_EQ(pending.GetHost()->GetParent(), existing);
    EXPECT_EQ(existing->GetChildCount(), 0u);
    // Another service discards the pending host and releases the existing account, which stays
    // under its service with its login.
    EXPECT_TRUE(pending.ChooseService(other));
    EXPECT_EQ(pending.GetAccount(), nullptr);
    EXPECT_EQ(pending.GetHost(), nullptr);
    ASSERT_EQ(service->GetChildCount(), 1u);
    EXPECT_EQ(service->GetChild(0), existing);
    EXPECT_EQ(existing->GetLogin(), L"family");
}

// Create with empty login and password leaves the existing account's login as it was and appends
// only the host.
TEST_F(DdnsPendingItems, HostForAnExistingAccountKeepsTheAccountsLogin)
{
    CDdnsPendingItems pending;
    pending.ChooseService(service);
    ASSERT_TRUE(pending.PrepareExistingAccount(*existing));
    const CDdnsPendingItems::HostValues values{L"Cabin", L"", L"example.org", true, true, true};
    ASSERT_TRUE(pending.Create(L"", L"", &values));
    EXPECT_EQ(existing->GetLogin(), L"family");
    ASSERT_EQ(existing->GetChildCount(), 1u);
    auto* host = static_cast<CHost*>(existing->GetChild(0));
    EXPECT_EQ(host->GetDisplayName(), L"example.org");
    EXPECT_TRUE(host->IsOwnDomain());
    EXPECT_TRUE(host->IsDynamic());
    // Handed over: the pending items no longer own it.
    pending.Reset();
    EXPECT_EQ(existing->GetChildCount(), 1u);
}

}  // namespace
