/*
 * Implements the item rules the header declares, each as a pure function over its arguments.
 * Status values index a fixed table directly. A binding remembers the first connection each
 * pattern matched: TryBinding fills the bound name and Release empties it. The hold, address and
 * update checks are plain comparisons. The statistics helpers keep successes at or below attempts
 * and stop both counters at their maximum.
 */
#include "config/ItemRules.h"

#include <algorithm>
#include <limits>

#include "util/NoCase.h"

namespace item_rules {

namespace {

// A row's index is its status value, so GetStatusInfo indexes the array directly; rows must stay
// in the enum's order.
constexpr StatusInfo kStatusTable[kStatusCount] = {
    {118, 0, 0},   //  0 Not connected
    {131, 3, 2},   //  1 Low resource
    {132, 3, 3},   //  2 Low memory
    {130, 3, 4},   //  3 Update not completed
    {248, 3, 5},   //  4 Invalid login information
    {247, 3, 6},   //  5 Connection failed
    {123, 3, 0},   //  6 Update request timed out
    {211, 3, 8},   //  7 Invalid request
    {392, 3, 9},   //  8 Disabled host
    {393, 3, 10},  //  9 Disabled account
    {394, 3, 11},  // 10 Incorrect password
    {395, 3, 12},  // 11 Unknown user
    {396, 3, 13},  // 12 Invalid credentials
    {397, 3, 14},  // 13 Updates too frequent
    {398, 3, 15},  // 14 Host not found
    {399, 3, 16},  // 15 Unauthorized host
    {400, 3, 17},  // 16 Server failure
    {401, 3, 18},  // 17 Invalid host name
    {402, 3, 19},  // 18 Server maintenance
    {403, 3, 20},  // 19 Invalid address
    {404, 3, 21},  // 20 Invalid data
    {405, 3, 22},  // 21 Account not activated
    {121, 3, 23},  // 22 Update failed
    {129, 3, 24},  // 23 Update cancelled
    {158, 4, 0},   // 24 Ignored
    {119, 1, 0},   // 25 Updating IP: %s
    {120, 2, 0},   // 26 Update succeeded
};

constexpr std::wstring_view kAnyVpn = L"*vpn";
constexpr std::wstring_view kAnyButVpn = L"!vpn";

// One binding: the bound name decides once set; otherwise the pattern
// decides and, when it matches, binds.
bool TryBinding(std::wstring_view pattern, std::wstring& bound, std::wstring_view connection, bool isVpn)
{
    // Once a name is bound, the pattern no longer counts: a bound "LAN" matches "lan" but not
    // "WLAN", even when the pattern is empty.
    if (!bound.empty())
        return EqualsNoCase(bound, connection);
    if (!PatternMatches(pattern, connection, isVpn))
        return false;
    // The connection's name is stored as given; later calls compare against it without regard to
    // letter case.
    bound = connection;
    return true;
}

bool ReleaseName(std::wstring& bound, std::wstring_view connection)
{
    if (!bound.empty() && EqualsNoCase(bound, connection))
        bound.clear();
    // A slot that was never bound also answers true, so Release sees it as free.
    return bound.empty();
}

}  // namespace

const StatusInfo& GetStatusInfo(int status)
{
    // Negative and too-large values both fall back to row 0, so the returned reference always
    // points into the table.
    if (status < 0 || status >= kStatusCount)
        status = kNotConnected;
    return kStatusTable[status];
}

bool IsFailure(int status)
{
    // This relies on the failures forming the unbroken range 1..23 of the enum.
    return status >= kLowResource && status <= kCancelled;
}

unsigned GetShortStatusId(int status)
{
    // An item that is still updating gets the same short word as an up-to-date one.
    if (status == kUpdating || status == kUpToDate)
        return 135;
    if (status == kIgnored)
        return 158;
    if (IsFailure(status))
        return 134;
    return 136;
}

Result InterpretResult(int result)
{
    // Traces: -13 gives {13, true}, -24 gives {22, true}, and the lowest int gives {22, true}
    // without ever being negated.
    if (result < 0) {
        // -result would overflow for the lowest int; it is no failure anyway.
        if (result >= -kCancelled)
            return {-result, true};
        return {kUpdateFailed, true};
    }
    // Accepts 1..24 and 26; 0, 25 and 27 or more become 22, not held.
    if (result >= kLowResource && result <= kUpToDate && result != kUpdating)
        return {result, false};
    return {kUpdateFailed, false};
}

bool PatternMatches(std::wstring_view pattern, std::wstring_view connection, bool isVpn)
{
    // The two special patterns are tested before the plain name, so a connection literally called
    // "*vpn" matches them only through the VPN flag.
    if (pattern.empty())
        return true;
    if (EqualsNoCase(pattern, kAnyVpn))
        return isVpn;
    if (EqualsNoCase(pattern, kAnyButVpn))
        return !isVpn;
    return EqualsNoCase(pattern, connection);
}

bool Matches(Binding& binding, std::wstring_view connection, bool isVpn)
{
    // Trace with pattern1 "*vpn", pattern2 empty and mode 1: a non-VPN "LAN" fails pattern1, so
    // bound2 becomes "LAN"; a VPN "Work" then matches pattern1 and binds bound1. While bound1 is
    // set, the answer rests on bound1 alone.
    switch (binding.switchMode) {
    case 1:
        if (!binding.bound1.empty() || PatternMatches(binding.pattern1, connection, isVpn))
            return TryBinding(binding.pattern1, binding.bound1, connection, isVpn);
        return TryBinding(binding.pattern2, binding.bound2, connection, isVpn);
    case 2:
        if (!binding.bound2.empty() || PatternMatches(binding.pattern2, connection, isVpn))
            return TryBinding(binding.pattern2, binding.bound2, connection, isVpn);
        return TryBinding(binding.pattern1, binding.bound1, connection, isVpn);
    default:
        return TryBinding(binding.pattern1, binding.bound1, connection, isVpn);
    }
}

bool Release(Binding& binding, std::wstring_view connection)
{
    // Both calls run before the results are combined, so a short-circuit cannot skip clearing
    // bound2.
    const bool free1 = ReleaseName(binding.bound1, connection);
    const bool free2 = ReleaseName(binding.bound2, connection);
    return free1 && free2;
}

bool HoldExpired(int status, int64_t secondsSinceHold)
{
    // Trace: 2699 s gives 44 minutes, not yet enough for status 13. A span of -90 s gives -1
    // minute, which never expires a hold.
    const int64_t minutes = secondsSinceHold / 60;   // truncates toward zero
    switch (status) {
    case kTooFrequent:
        return minutes >= 45;
    case kServerFailure:
    case kMaintenance:
        return minutes >= 10;
    default:
        return false;
    }
}

AddressChoice ChooseAddress(const AddressSettings& settings, bool online, std::wstring_view detected)
{
    // An alternate address replaces the detected one even when the detected address is empty.
    if (online) {
        if (!settings.alternateAddress.empty())
            return {settings.alternateAddress, settings.alternatePort};
        return {std::wstring(detected), settings.defaultPort};
    }
    if (!settings.offlineAddress.empty())
        return {settings.offlineAddress, settings.offlinePort};
    return {L"0.0.0.0", settings.defaultPort};
}

bool NeedsUpdate(std::wstring_view chosen, std::wstring_view lastUpdated, int status, bool force)
{
    if (force)
        return true;
    return chosen != lastUpdated || (status != kNotConnected && status != kUpToDate);
}

std::wstring PortText(uint32_t port)
{
    return port == 0 ? std::wstring() : std::to_wstring(port);
}

CountChanges CountAttempt(Statistics& stats, int status, bool firstAttempt)
{
    CountChanges changes;
    // A cancelled pass counts neither an attempt nor a success.
    if (status == kCancelled)
        return changes;
    // Only the first attempt of a pass adds an attempt, so retries do not inflate the count; at
    // the maximum the counter stays put and reports no change.
    if (firstAttempt && stats.attempts < std::numeric_limits<uint32_t>::max()) {
        ++stats.attempts;
        changes.attempts = true;
        // True only when the counter goes from 0 to 1.
        changes.statisticsStart = stats.attempts == 1;
    }
    if (status == kUpToDate) {
        // Trace: with 3 attempts and 3 successes, an up-to-date retry leaves successes at 3 and
        // reports no change. The min also cuts stored successes that exceed attempts.
        const uint32_t successes = std::min(stats.successes + (stats.successes < stats.attempts ? 1u : 0u),
                                            stats.attempts);
        changes.successes = successes != stats.successes;
        stats.successes = successes;
    }
    return changes;
}

void ClampStatistics(Statistics& stats)
{
    stats.successes = std::min(stats.successes, stats.attempts);
}

float GetAvailability(const Statistics& stats)
{
    if (stats.attempts == 0)
        return 0.0f;
    // Trace: 2 successes of 3 attempts gives about 66.67. The cap covers unclamped values where
    // successes exceed attempts.
    const float percent = static_cast<float>(stats.successes) * 100.0f / static_cast<float>(stats.attempts);
    return std::min(percent, 100.0f);
}

bool IsValidName(std::wstring_view name)
{
    // The length counts wchar_t units, not characters.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](wchar_t c) { return c == L'\\' || c == L']' || c < 0x20 || c == 0x7F; });
}

}  // namespace item_rules
