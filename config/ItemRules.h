#pragma once
// The rules of the item tree that need no operating system: the update
// states and their texts, how a data item binds to connections, when a hold
// expires, which address an update publishes, the statistics arithmetic and
// which names an item may have. CData and the status window apply them.

#include <cstdint>
#include <string>
#include <string_view>

namespace item_rules {

// ---- Update states ----
// 0 not connected, 1..23 failures, 24 ignored, 25 updating, 26 up-to-date.
// A worker reports one of 1..26, or its negation to put the item on hold.
enum Status : int {
    kNotConnected = 0,
    kLowResource = 1,
    kLowMemory = 2,
    kNotCompleted = 3,
    kInvalidLogin = 4,
    kConnectionFailed = 5,
    kTimedOut = 6,
    kInvalidRequest = 7,
    kDisabledHost = 8,
    kDisabledAccount = 9,
    kIncorrectPassword = 10,
    kUnknownUser = 11,
    kInvalidCredentials = 12,
    kTooFrequent = 13,
    kHostNotFound = 14,
    kUnauthorizedHost = 15,
    kServerFailure = 16,
    kInvalidHostName = 17,
    kMaintenance = 18,
    kInvalidAddress = 19,
    kInvalidData = 20,
    kNotActivated = 21,
    kUpdateFailed = 22,
    kCancelled = 23,
    kIgnored = 24,
    kUpdating = 25,
    kUpToDate = 26,
};
constexpr int kStatusCount = 27;

// Icon of a status row: 0 none, 1 updating, 2 succeeded, 3 failed,
// 4 ignored; 5 replaces the class while the item is on hold.
constexpr int kIconOnHold = 5;

struct StatusInfo {
    unsigned textId;   // string table; 119 is a format taking the new address
    int iconClass;
    int helpAnchor;    // "/errors.htm#%d" of the help file; 0: no page
};

// The row of the status table; a value outside 0..26 gets the row of 0.
const StatusInfo& GetStatusInfo(int status);
bool IsFailure(int status);   // 1..23
// The short status word of lists: 135 "Up-to-date", 158 "Ignored",
// 134 "Failure", 136 "Offline".
unsigned GetShortStatusId(int status);

// A worker's result as the main thread records it: the status and whether
// the item goes on hold. A worker reports 1..24 or 26, or -1..-23 to hold.
// Anything else (0, 25, out of range, a held non-failure) is recorded as 22
// "Update failed", held when negative: 25 would leave the item "updating"
// for ever, and a value without a table row cannot be shown.
struct Result {
    int status;
    bool hold;
};
Result InterpretResult(int result);

// ---- Binding to connections ----
// A pattern is a connection name, "*vpn" (any VPN connection), "!vpn" (any
// connection but VPN) or empty (any connection); letter case is ignored.
bool PatternMatches(std::wstring_view pattern, std::wstring_view connection, bool isVpn);

struct Binding {
    std::wstring pattern1;
    std::wstring pattern2;
    int switchMode = 0;   // 0 pattern 1 only; 1 pattern 1, else 2; 2 pattern 2, else 1
    std::wstring bound1;  // the connection each pattern has bound to, until released
    std::wstring bound2;
};

// Whether an update pass of the connection concerns the item. A pattern
// that matches binds the item to that connection, which from then on is
// the only one that matches it. A switch mode outside 0..2 counts as 0.
bool Matches(Binding& binding, std::wstring_view connection, bool isVpn);
// Empties each bound name that names the connection; true when the item is
// then bound to no connection at all.
bool Release(Binding& binding, std::wstring_view connection);

// ---- Hold ----
// Whether a held item with this status may be updated again once this many
// seconds (signed: a clock set back gives a negative span) have passed since
// it was put on hold: 13 after 45 whole minutes, 16 and 18 after 10; any
// other status waits until the user clears the hold.
bool HoldExpired(int status, int64_t secondsSinceHold);

// ---- Address and port of an update ----
struct AddressChoice {
    std::wstring address;
    uint32_t port = 0;
};
struct AddressSettings {
    std::wstring alternateAddress;
    std::wstring offlineAddress;
    uint32_t defaultPort = 0;
    uint32_t alternatePort = 0;
    uint32_t offlinePort = 0;
};
// Online: the alternate address and port when an alternate address is set,
// else the detected address with the default port. Offline: the offline
// address and port when set, else "0.0.0.0" with the default port.
AddressChoice ChooseAddress(const AddressSettings& settings, bool online, std::wstring_view detected);
// An update is needed unless it is not forced, the address equals the last
// one published (exact text) and the item is up-to-date or not connected.
bool NeedsUpdate(std::wstring_view chosen, std::wstring_view lastUpdated, int status, bool force);
// Decimal text of a port; empty for 0.
std::wstring PortText(uint32_t port);

// ---- Statistics ----
struct Statistics {
    uint32_t attempts = 0;
    uint32_t successes = 0;   // never above attempts
};
struct CountChanges {
    bool attempts = false;         // attempts changed: write them
    bool statisticsStart = false;  // first attempt: the statistics start now
    bool successes = false;        // successes changed: write them
};
// Counts one pass of an item that ended with this status: nothing for a
// cancelled update; a first attempt adds an attempt; an up-to-date item
// adds a success, never beyond the attempts. Counters stop at their maximum.
CountChanges CountAttempt(Statistics& stats, int status, bool firstAttempt);
// Values read from storage: successes above attempts are cut to attempts.
void ClampStatistics(Statistics& stats);
// Percentage of successful attempts, 0 when there were none, at most 100.
float GetAvailability(const Statistics& stats);

// ---- Names ----
constexpr size_t kMaxNameLength = 255;
// A name that can be a registry key and a configuration-file section: not
// empty, at most 255 characters, no backslash (it would open a sub-key), no
// "]" (it would end the section header) and no control characters (a line
// break would split the file's line).
bool IsValidName(std::wstring_view name);

}  // namespace item_rules
