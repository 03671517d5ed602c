#pragma once
// A duration in seconds shown as a number and a unit (seconds, minutes,
// hours, days): the largest unit the duration reaches, the remainder
// dropped; and back to seconds.

#include <cstdint>

enum class DurationUnit { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };

struct Duration {
    std::uint32_t number = 0;
    DurationUnit unit = DurationUnit::Seconds;
};

Duration SplitDuration(std::uint32_t seconds);
// Seconds of number units; saturates at the largest 32-bit value.
std::uint32_t JoinDuration(std::uint32_t number, DurationUnit unit);
