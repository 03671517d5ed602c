#include "detection/DialupRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace dialup_rules;

namespace {

std::uint32_t At(int hour, int minute, bool connect)
{
    return Encode({hour, minute, connect});
}

TEST(DialupSchedule, EntriesPackTimeAndKindAndRejectStrayBits)
{
    EXPECT_EQ(At(8, 30, true), 0x80000000u | (8u << 6) | 30u);
    EXPECT_EQ(At(23, 59, false), (23u << 6) | 59u);

    struct Case {
        std::uint32_t value;
        bool valid;
    } cases[] = {
        {0, true},                        // 00:00 disconnect
        {0x80000000u | (23u << 6) | 59u, true},
        {(24u << 6), false},              // hour 24
        {60u, false},                     // minute 60
        {0x00010000u | 5u, false},        // a bit outside the fields
        {0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto entry = Decode(c.value);
        ASSERT_EQ(entry.has_value(), c.valid);
        if (entry)
            EXPECT_EQ(Encode(*entry), c.value) << "round trip";
    }
}

TEST(DialupSchedule, AddingKeepsOneEntryPerTimeSortedByTime)
{
    std::vector<std::uint32_t> schedule;
    AddEntry(schedule, At(18, 0, false));
    AddEntry(schedule, At(8, 0, true));
    AddEntry(schedule, At(12, 45, true));
    AddEntry(schedule, At(8, 0, false));   // same time: replaces the kind
    EXPECT_EQ(schedule, (std::vector<std::uint32_t>{At(8, 0, false), At(12, 45, true), At(18, 0, false)}));

    // A list read from storage in any order, with a time twice: the first wins.
    std::vector<std::uint32_t> stored{At(20, 0, true), At(7, 5, false), At(20, 0, false), At(7, 4, true)};
    Normalize(stored);
    EXPECT_EQ(stored, (std::vector<std::uint32_t>{At(7, 4, true), At(7, 5, false), At(20, 0, true)}));
}

TEST(DialupSchedule, EachTickLeadsToTheActionOfItsMinuteOnce)
{
    const std::vector<std::uint32_t> schedule{At(8, 0, true), At(17, 30, false)};
    const LocalMinute connectTime{2026, 12, 13, 8, 0};
    const LocalMinute hangUpTime{2026, 12, 13, 17, 30};
    LocalMinute last;

    // A "Connect at" on a line that is up does nothing.
    EXPECT_EQ(Decide(schedule, true, connectTime, last), ScheduledAction::None);
    EXPECT_EQ(Decide(schedule, false, connectTime, last), ScheduledAction::Dial);
    // Nothing at a time without an entry, nor a hang-up of a line that is down.
    EXPECT_EQ(Decide(schedule, true, {2026, 12, 13, 8, 1}, last), ScheduledAction::None);
    EXPECT_EQ(Decide(schedule, false, hangUpTime, last), ScheduledAction::None);

    // The timer fires up to three times in the minute: one hang-up.
    EXPECT_EQ(Decide(schedule, true, hangUpTime, last), ScheduledAction::HangUp);
    EXPECT_EQ(last, hangUpTime);
    EXPECT_EQ(Decide(schedule, true, hangUpTime, last), ScheduledAction::None);
    EXPECT_EQ(Decide(schedule, true, hangUpTime, last), ScheduledAction::None);
    // The same minute of the next day acts again.
    EXPECT_EQ(Decide(schedule, true, {2026, 12, 14, 17, 30}, last), ScheduledAction::HangUp);
}

TEST(DialupRedial, OnlyAutomaticDialsAreRetriedWithinTheLimit)
{
    struct Case {
        int reason;
        bool limited;
        int attempt;
        int attempts;
        bool redial;
    } cases[] = {
        {1, true, 1, 3, true},
        {1, true, 2, 3, true},
        {1, true, 3, 3, false},   // the third failed dial is the last
        {1, true, 1, 0, false},   // no attempts at all
        {1, false, 50, 3, true},  // unlimited
        {0, false, 1, 3, false},  // the user's dial is not retried
        {0, true, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reason << c.limited << c.attempt << c.attempts);
        EXPECT_EQ(MayRedial(c.reason, c.limited, c.attempt, c.attempts), c.redial);
    }
}

TEST(DialupRedial, ZeroDropDelaySwitchesTheCheckOff)
{
    unsigned delay = 0;
    bool check = true;
    NormalizeCheckDrop(delay, check);
    EXPECT_EQ(delay, 600u);
    EXPECT_FALSE(check);

    delay = 30;
    check = true;
    NormalizeCheckDrop(delay, check);
    EXPECT_EQ(delay, 30u);
    EXPECT_TRUE(check);
}

TEST(DialupDurations, ShownInTheLargestWholeUnit)
{
    struct Case {
        unsigned seconds;
        unsigned value;
        TimeUnit unit;
    } cases[] = {
        {0, 0, TimeUnit::Seconds},
        {59, 59, TimeUnit::Seconds},
        {60, 1, TimeUnit::Minutes},
        {600, 10, TimeUnit::Minutes},
        {3599, 59, TimeUnit::Minutes},   // remainder dropped
        {3600, 1, TimeUnit::Hours},
        {86399, 23, TimeUnit::Hours},
        {86400, 1, TimeUnit::Days},
        {90000, 1, TimeUnit::Days},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Duration d = SplitDuration(c.seconds);
        EXPECT_EQ(d.value, c.value);
        EXPECT_EQ(d.unit, c.unit);
    }
    EXPECT_EQ(JoinDuration(10, TimeUnit::Minutes), 600u);
    EXPECT_EQ(JoinDuration(2, TimeUnit::Days), 172800u);
    EXPECT_EQ(JoinDuration(4000000000u, TimeUnit::Days), 0xFFFFFFFFu) << "saturates";
}

}  // namespace
