/*
 * Converts between seconds and a count of one unit. SplitDuration picks the largest unit the value
 * reaches and truncates; JoinDuration multiplies back in 64 bits and caps the result.
 */
#include "ui/DurationUnits.h"

#include <initializer_list>
#include <limits>

namespace {

std::uint32_t SecondsPer(DurationUnit unit)
{
    switch (unit) {
    case DurationUnit::Minutes:
        return 60;
    case DurationUnit::Hours:
        return 3600;
    case DurationUnit::Days:
        return 86400;
    case DurationUnit::Seconds:
        break;
    }
    return 1;
}

}  // namespace

Duration SplitDuration(std::uint32_t seconds)
{
    for (DurationUnit unit : {DurationUnit::Days, DurationUnit::Hours, DurationUnit::Minutes}) {
        // 7200 gives 2 hours; 90 gives 1 minute, losing the 30 seconds; anything under 60 stays in
        // seconds.
        if (seconds >= SecondsPer(unit))
            return {seconds / SecondsPer(unit), unit};
    }
    return {seconds, DurationUnit::Seconds};
}

std::uint32_t JoinDuration(std::uint32_t number, DurationUnit unit)
{
    const std::uint64_t seconds = static_cast<std::uint64_t>(number) * SecondsPer(unit);
    const std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(seconds > limit ? limit : seconds);
}
