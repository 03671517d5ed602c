#pragma once
// What the tray menu shows for the program's state: which items go away,
// which are grayed, which one is the default, and the connection popups.
// The window applies this plan to the loaded menu resource.

#include <cstddef>
#include <string>
#include <vector>

struct TrayMenuConnection {
    std::wstring name;
    int imageIndex = 0;        // the connection kind's image
    bool present = true;       // the system has it now
    bool connected = false;    // it is up
};

struct TrayMenuState {
    bool administrator = false;
    bool globalConfiguration = false;   // the configuration lives under HKEY_LOCAL_MACHINE
    bool upgradeCheckAllowed = true;    // this user may check for upgrades on this system
    bool upgradeCheckRunning = false;
    bool upgradeAvailable = false;
    bool upgradeCheckReady = false;     // the upgrade check exists in this build
    bool loggingOn = false;
    bool statusShown = false;
    bool updatesPending = false;
    std::vector<TrayMenuConnection> connections;
    // The identities of the profile in order, and which one is current.
    std::vector<std::wstring> identities;
    std::size_t currentIdentity = 0;
};

// An entry of the "Identities" popup: its command makes identity number
// command - ID_IDENTITY_FIRST of the profile current.
struct TrayMenuIdentityEntry {
    unsigned command = 0;
    std::wstring name;
    bool checked = false;   // the current identity
    bool grayed = false;
    int image = 0;
    bool operator==(const TrayMenuIdentityEntry&) const = default;
};

// An entry of a connection popup: its command acts on the connection at
// that index of TrayMenuState::connections.
struct TrayMenuConnectionEntry {
    unsigned command = 0;
    std::size_t connection = 0;
    std::wstring name;
    int image = 0;
};

// The item of command `item` becomes a popup titled with string titleId.
// allCommand (with string allTextId) ends it after a separator; 0 for none.
struct TrayMenuPopup {
    unsigned item = 0;
    unsigned titleId = 0;
    std::vector<TrayMenuConnectionEntry> entries;
    unsigned allCommand = 0;
    unsigned allTextId = 0;
};

struct TrayMenuPlan {
    // Items to delete; when separatorBelow is set, the separator that
    // follows the item goes too.
    struct Deletion {
        unsigned command = 0;
        bool separatorBelow = false;
        bool operator==(const Deletion&) const = default;
    };
    std::vector<Deletion> deleted;
    std::vector<unsigned> grayed;
    // The "Open" item becomes "Close" (command and text) when set.
    bool openBecomesClose = false;
    unsigned defaultCommand = 0;
    std::vector<TrayMenuPopup> popups;
    // Inserted at the top of the "Identities" popup, a separator below.
    std::vector<TrayMenuIdentityEntry> identities;
};

// The running menu: connection entries for connect come first in the
// command range 32800-32899, those for disconnect in 33000-33099.
TrayMenuPlan PlanTrayMenu(const TrayMenuState& state);

// The image index a command's item shows (-1: none). popup: the item
// opens a submenu whose first command is `command`.
int MenuImageOf(unsigned command, bool popup);
// Image index of a connection entry of the given kind image.
int ConnectionImage(int kindImage);
