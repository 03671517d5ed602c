#pragma once
// The rules of connection detection that need no operating system: which
// texts are addresses, which addresses are private or excluded by the
// user's list, adapter kinds, names and MAC texts, the "mac.cfg" presets,
// what a poll of a connection leads to, when a failed pass is retried, and
// how connection commands and pages are built from the user's settings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace detection_rules {

// ---- Addresses ----
// A usable external address: more than 6 characters, only digits and dots,
// exactly four decimal parts of at most 255, between 0.0.0.1 and
// 223.255.255.255. Host order.
std::optional<std::uint32_t> ParseValidAddress(std::wstring_view text);
bool IsValidAddress(std::wstring_view text);
std::wstring FormatAddress(std::uint32_t address);
// The classic dotted conversion ("a.b.c.d", "a.b.c", "a.b", "a", parts in
// decimal, octal with a leading 0 or hex with 0x); nothing when it fails.
std::optional<std::uint32_t> ParseDotted(std::wstring_view text);

// 0/8, 10/8, 127/8, 169.254/16, 172.16/12, 192.168/16 and 255/8.
bool IsPrivate(std::uint32_t address);

// ---- The user's exclusion list ("81.2.3.*; 82.1.1.1-82.1.1.9") ----
// Removes the blanks after each "-" and the blanks and dashes before it,
// keeping one "-" when more text follows.
std::wstring NormalizeExclusions(std::wstring_view list);
// The address is matched by a pattern or a range of the list.
bool IsExcluded(std::wstring_view list, std::uint32_t address);

// An address a detection may report: valid, not private unless private
// addresses are accepted, not excluded.
bool IsAcceptable(std::wstring_view address, bool acceptPrivate, std::wstring_view exclusions);

// The first acceptable address of a page's text: each run of digits and
// dots, without its leading and trailing dots, is tried in turn.
std::optional<std::wstring> ExtractAddress(std::wstring_view text, bool acceptPrivate,
                                           std::wstring_view exclusions);

// ---- Adapters ----
// Ethernet, token ring, FDDI, ISDN, wireless and the other kinds of network
// adapter that carry an Internet connection; never loopback, tunnels or PPP.
bool IsAcceptedInterfaceType(std::uint32_t type);
// "00-1A-2B-3C-4D-5E"; empty without bytes.
std::wstring MacText(const std::uint8_t* bytes, std::size_t count);
// With the adapter list: the friendly name, and " @n" (index + 1) when the
// adapter has several addresses. Without it: the base name, and " n" for
// an ordinal above 1.
std::wstring AdapterName(bool haveAdapterList, std::wstring_view friendlyName, bool severalAddresses, int index,
                         std::wstring_view baseName, int ordinal);
// "mac.cfg": one address per line; lines are trimmed, ";" starts a comment
// line, and only lines made of hex digits (upper case), ":" and "-" count.
std::vector<std::wstring> ParseMacPresets(std::wstring_view text);

// ---- Connections ----
// The low byte of a connection type: 1 dial-up, 2 adapter, 3 demand-dial.
constexpr int FamilyOf(int type) { return type & 0xFF; }

enum class CheckOutcome { None, Connected, Disconnected, AddressChanged };
// What a poll finds: a connection that was down and now has an address
// came up; one that was up and has none went down; one whose address
// differs (exact text) changed.
CheckOutcome DecideCheck(bool connected, bool haveAddress, std::wstring_view stored, std::wstring_view fresh);

struct RetryDecision {
    bool retry = false;          // the retry timer runs (started or kept)
    bool startTimer = false;     // it was not running and starts now
    bool resetAttempts = false;  // the attempt number goes back to 1
};
// After a pass of a connection: no retry when it is down or no failed item
// is off hold; none, and attempts start again at 1, when the limit is on
// and reached; else the timer runs.
RetryDecision DecideRetry(bool connected, std::size_t failedOffHold, bool limited, int attempt, int maxAttempts,
                          bool timerRunning);

// ---- Commands and pages run on connection events ----
struct Command {
    std::wstring program;
    std::wstring parameters;
};
// "ConnectionCmd"/"DisconnectionCmd": parts separated by ";", each trimmed;
// the program is the text up to the first blank, or the text between the
// first two double quotes; the rest, trimmed, are the parameters, where
// "%ipaddr" stands for the address. The program is never substituted, and
// the address replaces "%ipaddr" only when it is a valid dotted address or
// the given placeholder text without quotes, so that no outside text can
// change what is run or how its arguments split.
std::vector<Command> SplitCommands(std::wstring_view list, std::wstring_view address);
// "ConnectionUrl": entries separated by commas or blanks, with "%ipaddr"
// replaced as above.
std::vector<std::wstring> SplitUrls(std::wstring_view list, std::wstring_view address);
// The text "%ipaddr" stands for: the address when valid, else the
// placeholder with every double quote and blank removed.
std::wstring SafeAddressText(std::wstring_view address);

}  // namespace detection_rules
