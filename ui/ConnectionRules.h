#pragma once
// The rules of the connection pages that need no system: the choice of
// connections to watch, the detection interval of an adapter, its
// exclusion list, the entries of the binding combos, and the hardware
// address the user gives an adapter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/DurationUnits.h"

namespace connection_rules {

// The entries of a list text ("Gateway;Name", "a;b;c;"): split at ";",
// a last empty entry after a closing ";" left out.
std::vector<std::wstring> SplitChoices(std::wstring_view text);

// ---- The Connections page ----
struct CandidateTick {
    bool ticked = false;
    bool present = false;
};
// 0 when some ticked candidate is present on the system, else the refusal
// "Please tick at least one connection to monitor".
unsigned CheckSelection(const std::vector<CandidateTick>& candidates);

// ---- The adapter's Options page ----
// Remote detection must not poll faster than this (seconds).
constexpr std::uint32_t kMinRemoteInterval = 600;

struct IntervalCheck {
    std::uint32_t seconds = 0;   // what is kept
    unsigned messageId = 0;      // 0, or the warning that it was raised
};
// The interval entered as a number and a unit. While periodic checking is
// on and some gateway (or the built-in web detection, with an empty list)
// asks a remote server, an interval below ten minutes is raised to it.
IntervalCheck CheckInterval(bool checking, std::uint32_t number, DurationUnit unit, bool allGatewaysLocal);

// The exclusion list as kept: blanks and dots cut at both ends.
std::wstring TrimExclusions(std::wstring_view text);

// ---- The binding combos ----
// The choices "any", "any VPN" and "any but VPN" come first, then one row
// per connection name.
constexpr int kFixedChoices = 3;
// The row of a stored binding (Connectoid, Connectoid2) among the names: a
// pattern in any letter case finds its fixed row, a name its row (letter
// case ignored); nullopt for a name that is not among them.
std::optional<int> ChoiceOfBinding(std::wstring_view binding, const std::vector<std::wstring>& names);
// The binding stored for a row (empty for a row out of range).
std::wstring BindingOfChoice(int choice, const std::vector<std::wstring>& names);

// ---- Hardware address ----
// The address as the adapter driver takes it ("NetworkAddress"): twelve
// upper-case hexadecimal digits. Accepted forms: twelve digits, or six
// pairs all separated by the same "-" or ":"; either letter case; blanks
// around it are ignored. nullopt for anything else.
std::optional<std::wstring> NormalizeMacAddress(std::wstring_view text);

}  // namespace connection_rules
