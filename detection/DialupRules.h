#pragma once
// The rules of dial-up connections that need no operating system: the
// daily schedule (its packed entries, their order, which action a tick of
// the schedule timer leads to), when a failed dial is tried again, the
// drop-check delay, and how durations are shown in the property pages.

#include <cstdint>
#include <optional>
#include <vector>

namespace dialup_rules {

// ---- Schedule ----
// One packed entry: bits 0-5 the minute, bits 6-10 the hour, bit 31 set
// for "Connect at" and clear for "Disconnect at"; every other bit is 0.
struct ScheduleEntry {
    int hour = 0;
    int minute = 0;
    bool connect = false;
};

constexpr std::uint32_t kConnectBit = 0x80000000u;

std::uint32_t Encode(const ScheduleEntry& entry);
// Nothing for a value that is no entry (a stray bit, hour 24 or more,
// minute 60 or more).
std::optional<ScheduleEntry> Decode(std::uint32_t value);

// Adds the entry, replacing the one at the same time of day, and keeps the
// list sorted by hour and minute.
void AddEntry(std::vector<std::uint32_t>& schedule, std::uint32_t value);
// Sorts a list read from storage and keeps the first entry of each time.
void Normalize(std::vector<std::uint32_t>& schedule);
// The first entry at that hour and minute.
std::optional<ScheduleEntry> FindEntry(const std::vector<std::uint32_t>& schedule, int hour, int minute);

// A local time to the minute; the schedule acts at most once per minute.
struct LocalMinute {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    bool operator==(const LocalMinute&) const = default;
};

enum class ScheduledAction { None, HangUp, Dial };

// What a tick of the schedule timer at now leads to. A hang-up is due once
// per minute: lastHangUp is the minute of the last one handled, and is set
// to now when a hang-up is due.
ScheduledAction Decide(const std::vector<std::uint32_t>& schedule, bool connected, const LocalMinute& now,
                       LocalMinute& lastHangUp);

// ---- Redialling and drop checks ----
// A failed dial is tried again: only automatic ones (reason 1), and with
// the limit on only while the attempt is below the number of attempts.
bool MayRedial(int reason, bool limited, int attempt, int attempts);

constexpr unsigned kDefaultCheckDropDelay = 600;

// A delay of 0 turns the drop check off and puts the delay back to 600 s.
void NormalizeCheckDrop(unsigned& delaySeconds, bool& checkDrop);

// ---- Durations shown in the property pages ----
enum class TimeUnit { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };

struct Duration {
    unsigned value = 0;
    TimeUnit unit = TimeUnit::Seconds;
};

// The largest unit in which the duration is at least 1; the remainder is dropped.
Duration SplitDuration(unsigned seconds);
// Back to seconds; saturates instead of wrapping.
unsigned JoinDuration(unsigned value, TimeUnit unit);

}  // namespace dialup_rules
