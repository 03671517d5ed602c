/*
 * Checks that CreateServerList turns each type number from 1 to 5 into a list whose type, registry
 * key name, file suffix and display name match a fixed table, and returns null outside that range.
 * The second test writes a stored Dynamic DNS tree and an FTP value into the registry and loads
 * them through a CProfile whose FakeServices factory calls CreateServerList. It then clears the
 * registry and saves. Last, it compares the Dynamic DNS subtree read before and after with
 * CRegTree, and rereads the FTP number.
 */
#include "app/ServerListFactory.h"

#include "config/Identity.h"
#include "config/Profile.h"
#include "config/RegTree.h"
#include "config/Servers.h"
#include "tests/config/ItemTreeFixture.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

TEST(ServerListFactory, BuildsTheFiveListsInTypeOrder)
{
    struct Row {
        int type;
        const wchar_t* key;
        const wchar_t* suffix;
        const wchar_t* name;
    } rows[] = {
        {1, L"DNS Servers", L"DNS", L"DNS Servers"},
        {2, L"Dynamic DNS Services", L"DDNS", L"Dynamic DNS Services"},
        {3, L"FTP Servers", L"FTP", L"FTP Servers"},
        {4, L"LDAP Servers", L"LDAP", L"LDAP Servers"},
        {5, L"SMTP Servers", L"SMTP", L"SMTP Servers"},
    };
    // Each row gets its own list built with null arguments, because only the list's fixed
    // properties are read here.
    for (const Row& row : rows) {
        std::unique_ptr<CServers> list = CreateServerList(row.type, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetServerType(), row.type);
        EXPECT_STREQ(list->GetKeyName(), row.key);
        EXPECT_STREQ(list->GetFileSuffix(), row.suffix);
        EXPECT_EQ(list->GetName(), row.name);
    }
    // 0 and 6 lie just outside the valid range, so both ends of the factory's bounds check are
    // covered.
    EXPECT_EQ(CreateServerList(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateServerList(6, nullptr, nullptr), nullptr);
}

// A service whose plug-in this build lacks is kept as it was stored and
// comes through a load and a save unchanged; an FTP file, which this build
// creates, keeps its values.
TEST(ServerListFactory, StoredChildrenSurviveTheListsOfThisBuild)
{
    RegistryScope registry;
    FakeServices services;
    services.factory = [](int type, CItem* parent) { return CreateServerList(type, parent, nullptr); };
    const wchar_t* host = L"Identities\\Home\\Dynamic DNS Services\\ExampleDNS\\user1\\home.example.com";
    ASSERT_TRUE(CRegistry::WriteString(host, L"Connectoid", L"LAN"));
    ASSERT_TRUE(CRegistry::WritePassword(L"Identities\\Home\\Dynamic DNS Services\\ExampleDNS\\user1", L"pw"));
    const wchar_t* file = L"Identities\\Home\\FTP Servers\\ftp1\\index.html";
    ASSERT_TRUE(CRegistry::WriteNumber(file, L"NumAttempts", 4));
    const wchar_t* kept = L"Identities\\Home\\Dynamic DNS Services";
    const std::unique_ptr<CRegTree> before = CRegTree::Read(kept);

    CProfile profile(&services);
    profile.LoadIdentities();
    ASSERT_EQ(profile.GetIdentityCount(), 1u);
    // Clearing the registry before the save means that whatever is read afterwards was written by
    // SaveIdentities and not left over from the writes above.
    registry.Clear();
    ASSERT_TRUE(profile.SaveIdentities());
    const std::unique_ptr<CRegTree> after = CRegTree::Read(kept);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(*before == *after);
    EXPECT_EQ(CRegistry::ReadNumber(file, L"NumAttempts", 0), 4u);
}

}  // namespace
