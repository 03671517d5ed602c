// The items' rows in the service tree of the setup pages: what each row
// shows, adding a child through its property sheet, deleting a child.

#include <gtest/gtest.h>

#include "config/Identity.h"
#include "config/ItemWindows.h"
#include "config/Profile.h"
#include "config/Root.h"
#include "tests/config/ItemTreeFixture.h"
#include "tests/config/RecordingItemTree.h"

using namespace tree_test;

namespace {

// Answers every property sheet as the test says and notes which items
// were shown.
class ScriptedWindows : public CItemWindows {
public:
    // Records the item and the parent it has at the moment the sheet opens, then answers with
    // confirm; AddChild uses that answer to keep or drop the new child, so tests flip confirm to
    // take either path.
    bool EditProperties(CItem& item, int) override
    {
        edited.push_back(&item);
        parentsSeen.push_back(item.GetParent());
        return confirm;
    }
    void ShowInformation(CItem&) override {}
    int RunAssistant(CItem&) override { return -1; }

    // Starts true, so every sheet is accepted unless a test clears it.
    bool confirm = true;
    std::vector<CItem*> edited;
    std::vector<CItem*> parentsSeen;
};

// Hands out the one ScriptedWindows it owns, so tests reach the sheets' script and record through
// services.windows.
class WindowServices : public FakeServices {
public:
    CItemWindows* GetItemWindows() override { return &windows; }
    ScriptedWindows windows;
};

// Events of deletion, in order, across items.
std::vector<std::wstring>& Events()
{
    // A single function-local list shared by every account and every test; the fixture clears it
    // first, so each test sees only its own events, in the order they happen.
    static std::vector<std::wstring> events;
    return events;
}

// An account that can be the list's default (as mail accounts are).
class DefaultableAccount : public TestAccount {
public:
    using TestAccount::TestAccount;
    // The destructor and OnDelete each append an event, which lets the deletion tests check that
    // release comes before destruction.
    ~DefaultableAccount() override { Events().push_back(L"destroyed " + GetLiteralName()); }
    bool IsDefault() const override { return isDefault; }
    void OnDelete() override { Events().push_back(L"released " + GetLiteralName()); }
    bool isDefault = false;
};

class DefaultingList : public TestList {
public:
    using TestList::TestList;
    // Makes the first remaining child the default, or does nothing when the list is empty; the
    // cast holds because the fixture only ever appends DefaultableAccounts.
    void ResetDefault() override
    {
        Events().push_back(L"reset default");
        if (GetChildCount() > 0)
            static_cast<DefaultableAccount*>(GetChild(0))->isDefault = true;
    }
};

class ItemTreeRows : public testing::Test {
protected:
    // The factory is set before the profile is built, so lists made through it are
    // DefaultingLists, which the deletion test needs for the default to move; home gets one data
    // child and work is left out, giving rows with and without children and one with the overlay.
    ItemTreeRows()
    {
        Events().clear();
        services.factory = [](int type, CItem* parent) -> std::unique_ptr<CServers> {
            return std::make_unique<DefaultingList>(parent, type, true);
        };
        profile = std::make_unique<CProfile>(&services);
        identity = profile->GetCurrentIdentity();
        dns = identity->GetList(1);
        home = AddAccount(dns, L"ns1.example.net");
        home->AppendChild(std::make_unique<ScriptedData>(home, L"example.net"));
        work = AddAccount(dns, L"ns2.example.org");
        work->SetIncluded(false);
    }

    // The list takes ownership of the new account; the returned pointer stays valid until the
    // account is deleted from it.
    static DefaultableAccount* AddAccount(CItem* list, const std::wstring& name)
    {
        return static_cast<DefaultableAccount*>(list->AppendChild(std::make_unique<DefaultableAccount>(list, name)));
    }

    RegistryScope registry;
    // Declared before profile, so it is built first and destroyed after the profile that holds its
    // address.
    WindowServices services;
    std::unique_ptr<CProfile> profile;
    CIdentity* identity = nullptr;
    CServers* dns = nullptr;
    DefaultableAccount* home = nullptr;
    DefaultableAccount* work = nullptr;
    RecordingItemTree tree;
};

TEST_F(ItemTreeRows, RootShowsTheListsWithTheirAccountsAndItems)
{
    CRoot root(identity);
    // A null parent makes the root the single top row.
    ASSERT_TRUE(root.InsertTreeBranch(tree, nullptr, false));

    ASSERT_EQ(tree.TextsBelow(nullptr), std::vector<std::wstring>{L"Quorvex Services"});
    EXPECT_EQ(tree.TextsBelow(&root), (std::vector<std::wstring>{L"DNS Servers", L"Dynamic DNS Services",
                                                                  L"FTP Servers", L"LDAP Servers", L"SMTP Servers"}));
    EXPECT_EQ(tree.TextsBelow(dns), (std::vector<std::wstring>{L"ns1.example.net", L"ns2.example.org"}));
    EXPECT_EQ(tree.TextsBelow(home), std::vector<std::wstring>{L"example.net"});
    // Only the root row is opened; the lists and accounts below it stay collapsed.
    EXPECT_EQ(tree.expanded, std::vector<const CItem*>{&root});

    // Images by family; the account that is not included carries the overlay.
    EXPECT_EQ(tree.Find(*dns)->row.image, 1);
    EXPECT_EQ(tree.Find(*home)->row.image, 2);
    EXPECT_EQ(tree.Find(*home)->row.overlay, 0);
    EXPECT_EQ(tree.Find(*work)->row.overlay, 1);
    EXPECT_EQ(tree.Find(*home->GetChild(0))->row.image, 3);
    EXPECT_FALSE(tree.Find(*home)->row.bold);
}

TEST_F(ItemTreeRows, RefreshShowsTheDefaultInBoldWithItsMarkAndTheIncludeFlag)
{
    CRoot root(identity);
    ASSERT_TRUE(root.InsertTreeBranch(tree, nullptr, false));
    home->isDefault = true;
    work->SetIncluded(true);
    // Rows do not follow their items by themselves: each account's row changes only when
    // RefreshTreeItem is called for it.
    home->RefreshTreeItem(tree);
    work->RefreshTreeItem(tree);

    EXPECT_EQ(tree.Find(*home)->row.text, L"ns1.example.net (Default)");
    EXPECT_TRUE(tree.Find(*home)->row.bold);
    EXPECT_EQ(tree.Find(*work)->row.overlay, 0);
    // The suffix is only in the row's text; the name the item keeps is unchanged.
    EXPECT_EQ(home->GetLiteralName(), L"ns1.example.net");
}

TEST_F(ItemTreeRows, AFailedInsertIsReported)
{
    CRoot root(identity);
    tree.refuseInserts = true;
    // When the tree refuses a row, the insert reports failure and leaves no partial rows behind.
    EXPECT_FALSE(root.InsertTreeBranch(tree, nullptr, false));
    EXPECT_TRUE(tree.rows.empty());
}

TEST_F(ItemTreeRows, AddedChildIsKeptOnlyWhenItsSheetIsConfirmed)
{
    CRoot root(identity);
    ASSERT_TRUE(root.InsertTreeBranch(tree, nullptr, false));

    services.windows.confirm = false;
    // Declining the sheet drops the new child: the count stays at the one data item, no row is
    // added and nothing is selected.
    EXPECT_FALSE(home->AddChild(tree));
    EXPECT_EQ(home->GetChildCount(), 1u);
    EXPECT_EQ(tree.TextsBelow(home).size(), 1u);
    EXPECT_EQ(tree.selected, nullptr);

    services.windows.confirm = true;
    // Once confirmed, the child is appended as the second child, gets a row under home and is
    // selected.
    ASSERT_TRUE(home->AddChild(tree));
    ASSERT_EQ(home->GetChildCount(), 2u);
    CItem* added = home->GetChild(1);
    EXPECT_EQ(tree.Find(*added)->parent, home);
    EXPECT_EQ(tree.selected, added);
    // The sheet saw the new child already hanging below its parent.
    ASSERT_EQ(services.windows.parentsSeen.size(), 2u);
    EXPECT_EQ(services.windows.parentsSeen[1], home);
    EXPECT_EQ(services.windows.edited[1], added);
}

TEST_F(ItemTreeRows, ItemsWithoutChildrenOfTheirOwnAddNothing)
{
    CRoot root(identity);
    ASSERT_TRUE(root.InsertTreeBranch(tree, nullptr, false));
    CItem* zone = home->GetChild(0);
    // A data item has no children of its own, so AddChild fails before any sheet is shown.
    EXPECT_FALSE(zone->AddChild(tree));
    EXPECT_TRUE(services.windows.edited.empty());
}

TEST_F(ItemTreeRows, DeletingTheDefaultRemovesItsRowsThenPicksAnotherThenReleasesIt)
{
    CRoot root(identity);
    ASSERT_TRUE(root.InsertTreeBranch(tree, nullptr, false));
    home->isDefault = true;
    const CItem* zone = home->GetChild(0);

    // home is the default and has one data child; deleting it removes its row and its child's row,
    // ResetDefault then makes work, now the only child, the default, and only after that is home
    // released and destroyed.
    ASSERT_TRUE(dns->DeleteChild(*home, tree));
    EXPECT_EQ(dns->GetChildCount(), 1u);
    EXPECT_FALSE(tree.HasRow(*zone));
    EXPECT_EQ(tree.TextsBelow(dns), std::vector<std::wstring>{L"ns2.example.org"});
    EXPECT_TRUE(work->isDefault);
    EXPECT_EQ(Events(), (std::vector<std::wstring>{L"reset default", L"released ns1.example.net",
                                                   L"destroyed ns1.example.net"}));
}

TEST_F(ItemTreeRows, DeletingAnOrdinaryChildKeepsTheDefaultAndRefusesStrangers)
{
    CRoot root(identity);
    ASSERT_TRUE(root.InsertTreeBranch(tree, nullptr, false));
    ASSERT_TRUE(dns->DeleteChild(*work, tree));
    // Deleting an account that is not the default never calls ResetDefault, so only release and
    // destruction are logged.
    EXPECT_EQ(Events(), (std::vector<std::wstring>{L"released ns2.example.org", L"destroyed ns2.example.org"}));

    // List 3 does not hold home, so it refuses the delete and nothing changes in list 1 or in the
    // tree.
    EXPECT_FALSE(identity->GetList(3)->DeleteChild(*home, tree));
    EXPECT_EQ(dns->GetChildCount(), 1u);
    EXPECT_TRUE(tree.HasRow(*home));
}

}  // namespace
