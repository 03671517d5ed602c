// The tray menu's plan: what goes, what is grayed, the default item and
// the connection popups for the program's state.

#include "ui/TrayMenuRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#define RC_INVOKED
#include "core/Messages.h"
#undef RC_INVOKED
#include "ui/rc/TrayMenuIds.h"

namespace {

// The third and fourth fields are set by these helpers: Up sets both, Down only the third, Absent
// neither. The image defaults to 2.
TrayMenuConnection Up(const wchar_t* name, int image = 2)
{
    return {name, image, true, true};
}
TrayMenuConnection Down(const wchar_t* name, int image = 2)
{
    return {name, image, true, false};
}
TrayMenuConnection Absent(const wchar_t* name)
{
    return {name, 2, false, false};
}

// Deletions are matched by command alone; the Deletion's second field is ignored here.
bool IsDeleted(const TrayMenuPlan& plan, unsigned command)
{
    return std::any_of(plan.deleted.begin(), plan.deleted.end(),
                       [command](const TrayMenuPlan::Deletion& d) { return d.command == command; });
}

bool IsGrayed(const TrayMenuPlan& plan, unsigned command)
{
    return std::find(plan.grayed.begin(), plan.grayed.end(), command) != plan.grayed.end();
}

// Returns the popup planned for the item, or null when the item has none.
const TrayMenuPopup* PopupOf(const TrayMenuPlan& plan, unsigned item)
{
    for (const TrayMenuPopup& popup : plan.popups)
        if (popup.item == item)
            return &popup;
    return nullptr;
}

// What a connection item looks like: gone, grayed, a plain command, or a
// popup with that many connection entries and, or not, an "all" entry.
struct ItemLook {
    enum Kind { Deleted, Grayed, Plain, Popup } kind = Plain;
    std::size_t entries = 0;
    bool all = false;
    bool operator==(const ItemLook&) const = default;
};

// The checks run in this order, so an item that is both deleted and grayed reads as deleted. A
// popup item's look records its entry count and whether the popup has an "all" command.
ItemLook LookOf(const TrayMenuPlan& plan, unsigned item)
{
    if (IsDeleted(plan, item))
        return {ItemLook::Deleted};
    if (IsGrayed(plan, item))
        return {ItemLook::Grayed};
    if (const TrayMenuPopup* popup = PopupOf(plan, item))
        return {ItemLook::Popup, popup->entries.size(), popup->allCommand != 0};
    return {ItemLook::Plain};
}

std::ostream& operator<<(std::ostream& out, const ItemLook& look)
{
    // Indexed by kind, so the order here must follow the enum.
    static const char* const kinds[] = {"deleted", "grayed", "plain", "popup"};
    return out << kinds[look.kind] << " entries=" << look.entries << " all=" << look.all;
}

// One connection list, with the looks expected for the connect and disconnect items and whether
// the update command stays.
struct ConnectionCase {
    const char* name;
    std::vector<TrayMenuConnection> connections;
    ItemLook connect;
    ItemLook disconnect;
    bool updateShown;
};

class ConnectionItemsTest : public testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionItemsTest, ConnectAndDisconnectFollowTheConnections)
{
    TrayMenuState state;
    state.connections = GetParam().connections;
    const TrayMenuPlan plan = PlanTrayMenu(state);
    EXPECT_EQ(LookOf(plan, ID_CONNECT), GetParam().connect);
    EXPECT_EQ(LookOf(plan, ID_DISCONNECT), GetParam().disconnect);
    EXPECT_EQ(!IsDeleted(plan, ID_UPDATE), GetParam().updateShown);
}

using L = ItemLook;
// Absent connections are never offered; with none present, connect is grayed. A single offered
// connection stays a plain item. With two or more present connections, each item becomes a popup,
// and an "all" entry is added only when the popup holds two or more entries. OneOfTwoUp: connect
// offers DSL only, disconnect offers LAN only, both without "all". Update stays only while some
// connection is up.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionItemsTest,
    testing::Values(
        ConnectionCase{"None", {}, {L::Grayed}, {L::Deleted}, false},
        ConnectionCase{"OneDown", {Down(L"LAN")}, {L::Plain}, {L::Deleted}, false},
        ConnectionCase{"OneUp", {Up(L"LAN")}, {L::Deleted}, {L::Plain}, true},
        ConnectionCase{"OneAbsent", {Absent(L"LAN")}, {L::Grayed}, {L::Deleted}, false},
        ConnectionCase{"TwoDown", {Down(L"LAN"), Down(L"DSL")}, {L::Popup, 2, true}, {L::Deleted}, false},
        ConnectionCase{"TwoUp", {Up(L"LAN"), Up(L"DSL")}, {L::Deleted}, {L::Popup, 2, true}, true},
        ConnectionCase{"OneOfTwoUp", {Up(L"LAN"), Down(L"DSL")}, {L::Popup, 1, false}, {L::Popup, 1, false}, true},
        ConnectionCase{"TwoAbsent", {Absent(L"LAN"), Absent(L"DSL")}, {L::Grayed}, {L::Deleted}, false},
        ConnectionCase{"AbsentNotOffered", {Absent(L"LAN"), Down(L"DSL"), Up(L"VPN")}, {L::Popup, 1, false},
                       {L::Popup, 1, false}, true},
        ConnectionCase{"ThreeDownOneUp", {Down(L"A"), Down(L"B"), Down(L"C"), Up(L"D")}, {L::Popup, 3, true},
                       {L::Popup, 1, false}, true}),
    [](const testing::TestParamInfo<ConnectionCase>& info) { return std::string(info.param.name); });

TEST(TrayMenuRulesTest, PopupEntriesCountFromZeroAndNameTheirConnection)
{
    TrayMenuState state;
    // Connections are indexed 0 to 4. The down ones, 1 and 3, get connect commands FIRST and
    // FIRST+1. The up ones, 0 and 4, get disconnect commands FIRST and FIRST+1. The absent one at
    // 2 is skipped but keeps its index.
    state.connections = {Up(L"LAN", 2), Down(L"DSL", 1), Absent(L"Old"), Down(L"Modem", 0), Up(L"VPN", 3)};
    const TrayMenuPlan plan = PlanTrayMenu(state);

    const TrayMenuPopup* connect = PopupOf(plan, ID_CONNECT);
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->titleId, static_cast<unsigned>(IDS_MENU_CONNECT));
    ASSERT_EQ(connect->entries.size(), 2u);
    EXPECT_EQ(connect->entries[0].command, static_cast<unsigned>(ID_CONNECT_FIRST));
    EXPECT_EQ(connect->entries[0].connection, 1u);
    EXPECT_EQ(connect->entries[0].name, L"DSL");
    // An entry's image is derived from its connection's image through ConnectionImage; VPN's 3
    // gives the disconnect entry ConnectionImage(3).
    EXPECT_EQ(connect->entries[0].image, ConnectionImage(1));
    EXPECT_EQ(connect->entries[1].command, static_cast<unsigned>(ID_CONNECT_FIRST + 1));
    EXPECT_EQ(connect->entries[1].connection, 3u);
    EXPECT_EQ(connect->allCommand, static_cast<unsigned>(ID_CONNECT_ALL));
    EXPECT_EQ(connect->allTextId, static_cast<unsigned>(IDS_MENU_CONNECT_ALL));

    const TrayMenuPopup* disconnect = PopupOf(plan, ID_DISCONNECT);
    ASSERT_NE(disconnect, nullptr);
    EXPECT_EQ(disconnect->titleId, static_cast<unsigned>(IDS_MENU_DISCONNECT));
    ASSERT_EQ(disconnect->entries.size(), 2u);
    EXPECT_EQ(disconnect->entries[0].command, static_cast<unsigned>(ID_DISCONNECT_FIRST));
    EXPECT_EQ(disconnect->entries[0].connection, 0u);
    EXPECT_EQ(disconnect->entries[1].command, static_cast<unsigned>(ID_DISCONNECT_FIRST + 1));
    EXPECT_EQ(disconnect->entries[1].connection, 4u);
    EXPECT_EQ(disconnect->entries[1].image, ConnectionImage(3));
    EXPECT_EQ(disconnect->allCommand, static_cast<unsigned>(ID_HANG_UP));
    EXPECT_EQ(disconnect->allTextId, static_cast<unsigned>(IDS_MENU_DISCONNECT_ALL));
}

TEST(TrayMenuRulesTest, ConnectPopupHoldsAtMostAHundredEntries)
{
    TrayMenuState state;
    // 120 down connections give only 100 entries, the last of which takes ID_CONNECT_LAST; the
    // rest are left out.
    for (int i = 0; i < 120; ++i)
        state.connections.push_back(Down(L"C"));
    const TrayMenuPlan plan = PlanTrayMenu(state);
    const TrayMenuPopup* connect = PopupOf(plan, ID_CONNECT);
    ASSERT_NE(connect, nullptr);
    ASSERT_EQ(connect->entries.size(), 100u);
    EXPECT_EQ(connect->entries.back().command, static_cast<unsigned>(ID_CONNECT_LAST));
}

struct AccessCase {
    const char* name;
    bool administrator;
    bool global;
    bool upgradeAllowed;
    std::vector<unsigned> grayed;
    std::vector<unsigned> enabled;
};

class AccessTest : public testing::TestWithParam<AccessCase> {};

// Commands in neither list go unchecked. The upgrade check is made ready and logging is turned on,
// so neither of them grays anything by itself.
TEST_P(AccessTest, RightsGrayTheCommandsTheUserMayNotUse)
{
    TrayMenuState state;
    state.administrator = GetParam().administrator;
    state.globalConfiguration = GetParam().global;
    state.upgradeCheckAllowed = GetParam().upgradeAllowed;
    state.upgradeCheckReady = true;
    state.loggingOn = true;
    const TrayMenuPlan plan = PlanTrayMenu(state);
    for (unsigned command : GetParam().grayed)
        EXPECT_TRUE(IsGrayed(plan, command)) << command;
    for (unsigned command : GetParam().enabled)
        EXPECT_FALSE(IsGrayed(plan, command)) << command;
}

// The administrator gets everything, even with global configuration and no upgrade allowed. A user
// under global configuration loses setup, the identity commands and import but keeps the upgrade
// check and export. A user with own configuration loses only import. Where no upgrade is allowed,
// a user also loses the upgrade check.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessTest,
    testing::Values(
        AccessCase{"Administrator", true, true, false, {},
                   {ID_SETUP, ID_ACCOUNT_ASSISTANT, ID_ADD_IDENTITY, ID_MANAGE_IDENTITIES, ID_CHECK_UPGRADE,
                    ID_IMPORT_CONFIGURATION}},
        AccessCase{"UserWithGlobalConfiguration", false, true, true,
                   {ID_SETUP, ID_ACCOUNT_ASSISTANT, ID_ADD_IDENTITY, ID_MANAGE_IDENTITIES, ID_IMPORT_CONFIGURATION},
                   {ID_CHECK_UPGRADE, ID_EXPORT_CONFIGURATION}},
        AccessCase{"UserWithOwnConfiguration", false, false, true, {ID_IMPORT_CONFIGURATION},
                   {ID_SETUP, ID_ACCOUNT_ASSISTANT, ID_ADD_IDENTITY, ID_MANAGE_IDENTITIES, ID_CHECK_UPGRADE}},
        AccessCase{"UserOnOldSystem", false, false, false, {ID_CHECK_UPGRADE, ID_IMPORT_CONFIGURATION},
                   {ID_SETUP}}),
    [](const testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

TEST(TrayMenuRulesTest, OneIdentityEntryPerIdentityWithTheCurrentOneChecked)
{
    TrayMenuState state;
    state.administrator = true;
    state.identities = {L"Home", L"Work & Play", L"Travel"};
    state.currentIdentity = 1;
    // Every identity entry carries the add-identity command's menu image.
    const int image = MenuImageOf(ID_ADD_IDENTITY, false);
    // Entries get consecutive commands from ID_IDENTITY_FIRST. Only the entry at currentIdentity,
    // index 1, is checked.
    const std::vector<TrayMenuIdentityEntry> expected = {
        {ID_IDENTITY_FIRST, L"Home", false, false, image},
        {ID_IDENTITY_FIRST + 1, L"Work & Play", true, false, image},
        {ID_IDENTITY_FIRST + 2, L"Travel", false, false, image},
    };
    EXPECT_EQ(PlanTrayMenu(state).identities, expected);
    EXPECT_EQ(image, 5);

    // Where the user may not manage identities, he may not switch them.
    state.administrator = false;
    // Entries are grayed under the same rule that grays ID_MANAGE_IDENTITIES: a non-administrator
    // under global configuration.
    state.globalConfiguration = true;
    for (const TrayMenuIdentityEntry& entry : PlanTrayMenu(state).identities)
        EXPECT_TRUE(entry.grayed) << entry.command;
    state.globalConfiguration = false;
    for (const TrayMenuIdentityEntry& entry : PlanTrayMenu(state).identities)
        EXPECT_FALSE(entry.grayed) << entry.command;
}

TEST(TrayMenuRulesTest, IdentityEntriesStopAtTheEndOfTheirCommandRange)
{
    TrayMenuState state;
    for (int i = 0; i < 150; ++i)
        state.identities.push_back(L"Identity " + std::to_wstring(i));
    // 150 identities are cut at the end of the command range. The current index, 120, lies beyond
    // the cut, so no entry is checked.
    state.currentIdentity = 120;
    const TrayMenuPlan plan = PlanTrayMenu(state);
    ASSERT_EQ(plan.identities.size(), static_cast<std::size_t>(ID_IDENTITY_LAST - ID_IDENTITY_FIRST + 1));
    EXPECT_EQ(plan.identities.back().command, static_cast<unsigned>(ID_IDENTITY_LAST));
    EXPECT_EQ(plan.identities.back().name, L"Identity 99");
    EXPECT_TRUE(std::none_of(plan.identities.begin(), plan.identities.end(),
                             [](const TrayMenuIdentityEntry& e) { return e.checked; }));
}

TEST(TrayMenuRulesTest, TheUpgradeCheckWithoutItsWindowIsGrayedNotRemovedAndTheSetupCommandsAreEnabled)
{
    TrayMenuState state;
    state.administrator = true;
    state.loggingOn = true;
    // upgradeCheckReady is left false: the check is grayed but kept in the menu.
    const TrayMenuPlan plan = PlanTrayMenu(state);
    EXPECT_TRUE(IsGrayed(plan, ID_CHECK_UPGRADE));
    EXPECT_FALSE(IsDeleted(plan, ID_CHECK_UPGRADE));
    for (unsigned command : {ID_SETUP, ID_ACCOUNT_ASSISTANT}) {
        EXPECT_FALSE(IsGrayed(plan, command)) << command;
        EXPECT_FALSE(IsDeleted(plan, command)) << command;
    }
}

TEST(TrayMenuRulesTest, LogCommandsNeedLogging)
{
    TrayMenuState state;
    // Both logging states are planned, and each log command's graying must follow the state
    // exactly.
    for (const bool logging : {false, true}) {
        state.loggingOn = logging;
        const TrayMenuPlan plan = PlanTrayMenu(state);
        for (unsigned command : {ID_VIEW_LOG, ID_RESET_LOG, ID_EXPORT_LOG, ID_ADD_LOG_COMMENT})
            EXPECT_EQ(IsGrayed(plan, command), !logging) << command;
    }
}

TEST(TrayMenuRulesTest, GrayingARunningUpgradeCheck)
{
    TrayMenuState state;
    state.administrator = true;
    state.upgradeCheckReady = true;
    EXPECT_FALSE(IsGrayed(PlanTrayMenu(state), ID_CHECK_UPGRADE));
    // Even when the check is ready and the user is an administrator, a running check grays the
    // command.
    state.upgradeCheckRunning = true;
    EXPECT_TRUE(IsGrayed(PlanTrayMenu(state), ID_CHECK_UPGRADE));
}

TEST(TrayMenuRulesTest, DefaultItemFollowsTheStatusWindowAndTheUpgrade)
{
    TrayMenuState state;
    // With the status window closed, opening it is the default, and the install item is deleted
    // with its Deletion flag set.
    TrayMenuPlan plan = PlanTrayMenu(state);
    EXPECT_EQ(plan.defaultCommand, static_cast<unsigned>(ID_OPEN_STATUS));
    EXPECT_FALSE(plan.openBecomesClose);
    const TrayMenuPlan::Deletion install{ID_INSTALL_UPGRADE, true};
    EXPECT_NE(std::find(plan.deleted.begin(), plan.deleted.end(), install), plan.deleted.end());

    // With the status window shown, closing it becomes the default.
    state.statusShown = true;
    plan = PlanTrayMenu(state);
    EXPECT_EQ(plan.defaultCommand, static_cast<unsigned>(ID_CLOSE_STATUS));
    EXPECT_TRUE(plan.openBecomesClose);

    // An available upgrade takes the default ahead of closing the status window and keeps its
    // install item.
    state.upgradeAvailable = true;
    plan = PlanTrayMenu(state);
    EXPECT_EQ(plan.defaultCommand, static_cast<unsigned>(ID_INSTALL_UPGRADE));
    EXPECT_FALSE(IsDeleted(plan, ID_INSTALL_UPGRADE));
}

TEST(TrayMenuRulesTest, CancelOnlyWhileUpdatesArePending)
{
    TrayMenuState state;
    state.connections = {Up(L"LAN")};
    // An up connection alone does not bring the cancel command back; only pending updates do.
    EXPECT_TRUE(IsDeleted(PlanTrayMenu(state), ID_CANCEL_UPDATES));
    state.updatesPending = true;
    EXPECT_FALSE(IsDeleted(PlanTrayMenu(state), ID_CANCEL_UPDATES));
}

TEST(TrayMenuRulesTest, ImagesOfCommandsAndSubmenus)
{
    EXPECT_EQ(MenuImageOf(ID_UPDATE, false), 6);
    EXPECT_EQ(MenuImageOf(ID_EXIT, false), 11);
    EXPECT_EQ(MenuImageOf(ID_CONNECT, false), 2);
    // The second argument selects popup entries. Connect and disconnect entries have images only
    // with true; false gives -1, the same as a command with no image such as ID_ABOUT.
    EXPECT_EQ(MenuImageOf(ID_CONNECT_FIRST, true), 2);
    EXPECT_EQ(MenuImageOf(ID_DISCONNECT_FIRST, true), 3);
    EXPECT_EQ(MenuImageOf(ID_CONNECT_FIRST, false), -1);
    EXPECT_EQ(MenuImageOf(ID_ABOUT, false), -1);
    EXPECT_EQ(ConnectionImage(2), 22);
}

}  // namespace
