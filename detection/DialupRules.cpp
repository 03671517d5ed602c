/*
 * Holds the rules behind the dial-up connection, free of system calls. A schedule entry packs a
 * connect flag, an hour and a minute into one number. Schedules are kept sorted by time of day
 * with one entry per minute, and each tick is looked up to choose a dial or a hang-up. The redial
 * limit, the drop-check delay and conversion between seconds and larger units are also here.
 */
#include "detection/DialupRules.h"

#include <algorithm>
#include <limits>

namespace dialup_rules {

namespace {

constexpr std::uint32_t kMinuteMask = 0x3F;
constexpr std::uint32_t kHourShift = 6;
constexpr std::uint32_t kHourMask = 0x1F;
// A value with any other bit set fails Decode, which is what ends a stored list.
constexpr std::uint32_t kUsedBits = kConnectBit | (kHourMask << kHourShift) | kMinuteMask;

std::uint32_t TimeOfDay(std::uint32_t value)
{
    return value & ~kConnectBit;
}

bool EarlierTime(std::uint32_t a, std::uint32_t b)
{
    return TimeOfDay(a) < TimeOfDay(b);
}

}  // namespace

std::uint32_t Encode(const ScheduleEntry& entry)
{
    // Out-of-range fields are clamped rather than refused, so hour 25 encodes as 23 and minute -1
    // as 0.
    const auto hour = static_cast<std::uint32_t>(std::clamp(entry.hour, 0, 23));
    const auto minute = static_cast<std::uint32_t>(std::clamp(entry.minute, 0, 59));
    return (entry.connect ? kConnectBit : 0) | (hour << kHourShift) | minute;
}

std::optional<ScheduleEntry> Decode(std::uint32_t value)
{
    if ((value & ~kUsedBits) != 0)
        return std::nullopt;
    ScheduleEntry entry;
    entry.minute = static_cast<int>(value & kMinuteMask);
    entry.hour = static_cast<int>((value >> kHourShift) & kHourMask);
    entry.connect = (value & kConnectBit) != 0;
    // Six minute bits reach 63 and five hour bits reach 31, so values past a clock are refused
    // here.
    if (entry.minute > 59 || entry.hour > 23)
        return std::nullopt;
    return entry;
}

void AddEntry(std::vector<std::uint32_t>& schedule, std::uint32_t value)
{
    // Expects a schedule already sorted by time of day. An entry at the same minute is replaced
    // whatever its connect bit, so a hang-up at 08:30 overwrites a dial at 08:30.
    const auto at = std::lower_bound(schedule.begin(), schedule.end(), value, EarlierTime);
    if (at != schedule.end() && TimeOfDay(*at) == TimeOfDay(value))
        *at = value;
    else
        schedule.insert(at, value);
}

void Normalize(std::vector<std::uint32_t>& schedule)
{
    // stable_sort keeps the earlier of entries sharing a minute in front, and unique keeps only
    // that one.
    std::stable_sort(schedule.begin(), schedule.end(), EarlierTime);
    schedule.erase(std::unique(schedule.begin(), schedule.end(),
                               [](std::uint32_t a, std::uint32_t b) { return TimeOfDay(a) == TimeOfDay(b); }),
                   schedule.end());
}

std::optional<ScheduleEntry> FindEntry(const std::vector<std::uint32_t>& schedule, int hour, int minute)
{
    for (std::uint32_t value : schedule) {
        const std::optional<ScheduleEntry> entry = Decode(value);
        if (entry && entry->hour == hour && entry->minute == minute)
            return entry;
    }
    return std::nullopt;
}

ScheduledAction Decide(const std::vector<std::uint32_t>& schedule, bool connected, const LocalMinute& now,
                       LocalMinute& lastHangUp)
{
    const std::optional<ScheduleEntry> entry = FindEntry(schedule, now.hour, now.minute);
    if (!entry)
        return ScheduledAction::None;
    // Recording now in lastHangUp makes a later call in the same minute answer None.
    if (connected && !entry->connect) {
        if (lastHangUp == now)
            return ScheduledAction::None;
        lastHangUp = now;
        return ScheduledAction::HangUp;
    }
    if (!connected && entry->connect)
        return ScheduledAction::Dial;
    return ScheduledAction::None;
}

bool MayRedial(int reason, bool limited, int attempt, int attempts)
{
    // Only automatic dials redial. With a limit of 3, attempts 1 and 2 may redial and attempt 3
    // may not.
    return reason == 1 && (!limited || attempt < attempts);
}

void NormalizeCheckDrop(unsigned& delaySeconds, bool& checkDrop)
{
    if (delaySeconds != 0)
        return;
    delaySeconds = kDefaultCheckDropDelay;
    checkDrop = false;
}

namespace {

constexpr unsigned kUnitSeconds[] = {1, 60, 3600, 86400};

}  // namespace

Duration SplitDuration(unsigned seconds)
{
    // Picks the largest unit that fits at least once and drops the remainder. For example, 5400
    // seconds gives 1 hour and 59 gives 59 seconds.
    for (int unit = 3; unit > 0; --unit) {
        if (seconds >= kUnitSeconds[unit])
            return {seconds / kUnitSeconds[unit], static_cast<TimeUnit>(unit)};
    }
    return {seconds, TimeUnit::Seconds};
}

unsigned JoinDuration(unsigned value, TimeUnit unit)
{
    const unsigned factor = kUnitSeconds[std::clamp(static_cast<int>(unit), 0, 3)];
    // Saturates at the largest unsigned value instead of wrapping.
    if (value > std::numeric_limits<unsigned>::max() / factor)
        return std::numeric_limits<unsigned>::max();
    return value * factor;
}

}  // namespace dialup_rules
