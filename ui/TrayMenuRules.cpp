/*
 * Turns a snapshot of the program's state into a plan for the tray menu without touching any
 * window. PlanTrayMenu fills one TrayMenuPlan with deletions, grayed commands, the default
 * command, identity entries and connection popups. The helpers in the anonymous namespace each
 * append to that same plan, so the order of calls fixes the order of entries, and a closing pass
 * drops repeated grayed commands. MenuImageOf and ConnectionImage map commands and connection
 * kinds to image indexes through one fixed table and a base offset.
 */
#include "ui/TrayMenuRules.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// Only the command numbers of the messages header: they are plain macros,
// readable without the system headers (as the resource compiler reads them).
#define RC_INVOKED
#include "core/Messages.h"
#undef RC_INVOKED
#include "ui/rc/TrayMenuIds.h"

namespace {

// Or-ed onto a table key to tell the submenu a command opens apart from the plain item with the
// same command number.
constexpr unsigned kPopupBit = 0x80000000u;

struct ImageBinding {
    unsigned command;
    int image;
};

// Commands and the image beside them; kPopupBit marks the submenu that
// opens with that command.
constexpr ImageBinding kImages[] = {
    {33198, 0},
    {33403, 1},
    {ID_HELP_CONTENTS, 1},
    {ID_CONNECT, 2},
    {kPopupBit | ID_CONNECT_FIRST, 2},
    {ID_DISCONNECT, 3},
    {kPopupBit | ID_DISCONNECT_FIRST, 3},
    {ID_CANCEL_UPDATES, 4},
    {33400, 5},
    {ID_ADD_IDENTITY, 5},
    {ID_UPDATE, 6},
    {ID_SETUP, 7},
    {ID_ACCOUNT_ASSISTANT, 8},
    {ID_OPEN_STATUS, 9},
    {ID_CLOSE_STATUS, 10},
    {ID_EXIT, 11},
    {ID_INSTALL_UPGRADE, 12},
    {32784, 13},
    {ID_HOME_PAGE, 14},
    {32788, 15},
    {ID_ADD_LOG_COMMENT, 16},
    {32789, 17},
    {33299, 19},
};

// Connection entries take their images after the fixed ones, so kind image 3 gives index 23.
constexpr int kConnectionImageBase = 20;

// Only records the deletion for the window to apply. In the shown code separatorBelow is set just
// for the upgrade item.
void Delete(TrayMenuPlan& plan, unsigned command, bool separatorBelow = false)
{
    plan.deleted.push_back({command, separatorBelow});
}

// Connect and Disconnect as plain commands for the only connection.
void PlanSingleConnection(const TrayMenuState& state, TrayMenuPlan& plan)
{
    const auto present = std::count_if(state.connections.begin(), state.connections.end(),
                                       [](const TrayMenuConnection& c) { return c.present; });
    const auto online = std::count_if(state.connections.begin(), state.connections.end(),
                                      [](const TrayMenuConnection& c) { return c.connected; });
    // Traces: with no connection, or one that is absent and down, the counts are 0 and 0, so
    // Connect is grayed. With one present and up they are 1 and 1, so Connect is deleted. With one
    // present and down they are 1 and 0, so Connect stays enabled.
    if (present == online) {
        if (online == 0)
            plan.grayed.push_back(ID_CONNECT);
        else
            Delete(plan, ID_CONNECT);
    }
    // Disconnect stays only while some connection is up.
    if (online == 0)
        Delete(plan, ID_DISCONNECT);
}

// Builds the Connect popup from present connections that are down, or the Disconnect popup from
// connections that are up, in the order of state.connections.
TrayMenuPopup ConnectionPopup(const TrayMenuState& state, bool connected)
{
    TrayMenuPopup popup;
    popup.item = connected ? ID_DISCONNECT : ID_CONNECT;
    popup.titleId = connected ? IDS_MENU_DISCONNECT : IDS_MENU_CONNECT;
    const unsigned first = connected ? ID_DISCONNECT_FIRST : ID_CONNECT_FIRST;
    const unsigned last = connected ? ID_DISCONNECT_LAST : ID_CONNECT_LAST;
    for (std::size_t i = 0; i < state.connections.size(); ++i) {
        const TrayMenuConnection& connection = state.connections[i];
        const bool belongs = connected ? connection.connected : connection.present && !connection.connected;
        // Commands count the entries already taken, not i, so they run on without gaps: if
        // connections 0 and 2 belong, they get first and first + 1. Once the next free number
        // passes last, every later connection is skipped.
        const unsigned command = first + static_cast<unsigned>(popup.entries.size());
        if (!belongs || command > last)
            continue;
        popup.entries.push_back({command, i, connection.name, ConnectionImage(connection.imageIndex)});
    }
    // The all-at-once command is added only with two or more entries.
    if (popup.entries.size() > 1) {
        popup.allCommand = connected ? ID_HANG_UP : ID_CONNECT_ALL;
        popup.allTextId = connected ? IDS_MENU_DISCONNECT_ALL : IDS_MENU_CONNECT_ALL;
    }
    return popup;
}

void PlanConnectionPopups(const TrayMenuState& state, TrayMenuPlan& plan)
{
    TrayMenuPopup connect = ConnectionPopup(state, false);
    TrayMenuPopup disconnect = ConnectionPopup(state, true);
    // With nothing to connect, Connect is grayed when nothing is up either, and deleted when some
    // connection is up.
    if (connect.entries.empty()) {
        if (disconnect.entries.empty())
            plan.grayed.push_back(ID_CONNECT);
        else
            Delete(plan, ID_CONNECT);
    } else {
        plan.popups.push_back(std::move(connect));
    }
    if (disconnect.entries.empty())
        Delete(plan, ID_DISCONNECT);
    else
        plan.popups.push_back(std::move(disconnect));
}

// One entry per identity, as many as the command range holds; switching
// identities writes where adding and managing them do, so the entries are
// grayed with those commands.
void PlanIdentityEntries(const TrayMenuState& state, bool grayed, TrayMenuPlan& plan)
{
    // All identity entries share the image of the Add identity command.
    const int image = MenuImageOf(ID_ADD_IDENTITY, false);
    for (std::size_t i = 0; i < state.identities.size(); ++i) {
        const unsigned command = ID_IDENTITY_FIRST + static_cast<unsigned>(i);
        // Identities past the range get no entry. Because the loop stops here, command -
        // ID_IDENTITY_FIRST always equals the identity's position.
        if (command > ID_IDENTITY_LAST)
            break;
        // An out-of-range currentIdentity leaves every entry unchecked.
        plan.identities.push_back({command, state.identities[i], i == state.currentIdentity, grayed, image});
    }
}

}  // namespace

int ConnectionImage(int kindImage)
{
    return kConnectionImageBase + kindImage;
}

int MenuImageOf(unsigned command, bool popup)
{
    // Linear search where the first matching key wins. A command with no key in the table, or
    // popup set for a command without a popup key, gives -1.
    const unsigned key = popup ? (command | kPopupBit) : command;
    for (const ImageBinding& binding : kImages)
        if (binding.command == key)
            return binding.image;
    return -1;
}

TrayMenuPlan PlanTrayMenu(const TrayMenuState& state)
{
    TrayMenuPlan plan;

    // Who may do what.
    const bool identitiesLocked = !state.administrator && state.globalConfiguration;
    // Identities are locked for a non-administrator under a machine-wide configuration. The
    // identity entries and the commands that write identities are then grayed together.
    PlanIdentityEntries(state, identitiesLocked, plan);
    if (!state.administrator) {
        if (identitiesLocked) {
            for (unsigned command : {ID_SETUP, ID_ACCOUNT_ASSISTANT, ID_ADD_IDENTITY, ID_MANAGE_IDENTITIES})
                plan.grayed.push_back(command);
        }
        if (!state.upgradeCheckAllowed)
            plan.grayed.push_back(ID_CHECK_UPGRADE);
        // Importing a configuration is grayed for every non-administrator.
        plan.grayed.push_back(ID_IMPORT_CONFIGURATION);
    }
    if (state.upgradeCheckRunning || !state.upgradeCheckReady)
        plan.grayed.push_back(ID_CHECK_UPGRADE);
    if (!state.loggingOn) {
        for (unsigned command : {ID_VIEW_LOG, ID_RESET_LOG, ID_EXPORT_LOG, ID_ADD_LOG_COMMENT})
            plan.grayed.push_back(command);
    }

    // The default item.
    plan.openBecomesClose = state.statusShown;
    // The default is Close while the status window shows, otherwise Open. An available upgrade
    // overrides both, and when there is none its item goes along with the separator after it.
    plan.defaultCommand = state.statusShown ? ID_CLOSE_STATUS : ID_OPEN_STATUS;
    if (state.upgradeAvailable)
        plan.defaultCommand = ID_INSTALL_UPGRADE;
    else
        Delete(plan, ID_INSTALL_UPGRADE, true);

    // Connections.
    if (!state.updatesPending)
        Delete(plan, ID_CANCEL_UPDATES);
    // Update is deleted unless at least one connection is up, whatever the number of connections.
    const bool anyOnline = std::any_of(state.connections.begin(), state.connections.end(),
                                       [](const TrayMenuConnection& c) { return c.connected; });
    if (!anyOnline)
        Delete(plan, ID_UPDATE);
    // Two or more connections turn Connect and Disconnect into popups; fewer keep them as plain
    // items.
    if (state.connections.size() < 2)
        PlanSingleConnection(state, plan);
    else
        PlanConnectionPopups(state, plan);

    // One entry per command, in the order first asked for.
    std::vector<unsigned> grayed;
    // Keeps only the first occurrence, so {A, B, A} becomes {B} after A, i.e. {A, B}. This matters
    // when the upgrade check is both disallowed and running, which asks for ID_CHECK_UPGRADE
    // twice.
    for (unsigned command : plan.grayed)
        if (std::find(grayed.begin(), grayed.end(), command) == grayed.end())
            grayed.push_back(command);
    plan.grayed = std::move(grayed);
    return plan;
}
