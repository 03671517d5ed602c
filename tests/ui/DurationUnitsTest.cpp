#include "ui/DurationUnits.h"

#include <gtest/gtest.h>

TEST(DurationUnits, ShownInTheLargestUnitReachedWithTheRemainderDropped)
{
    struct Case {
        std::uint32_t seconds;
        std::uint32_t number;
        DurationUnit unit;
    };
    const Case cases[] = {
        {0, 0, DurationUnit::Seconds},        {59, 59, DurationUnit::Seconds},
        {60, 1, DurationUnit::Minutes},       {90, 1, DurationUnit::Minutes},
        {3599, 59, DurationUnit::Minutes},    {3600, 1, DurationUnit::Hours},
        {86399, 23, DurationUnit::Hours},     {86400, 1, DurationUnit::Days},
        {600, 10, DurationUnit::Minutes},     {4294967295u, 49710, DurationUnit::Days},
    };
    for (const Case& c : cases) {
        const Duration shown = SplitDuration(c.seconds);
        EXPECT_EQ(shown.number, c.number) << c.seconds;
        EXPECT_EQ(shown.unit, c.unit) << c.seconds;
    }
}

TEST(DurationUnits, BackToSecondsSaturates)
{
    EXPECT_EQ(JoinDuration(1, DurationUnit::Minutes), 60u);   // 90 s shown as 1 minute comes back as 60 s
    EXPECT_EQ(JoinDuration(10, DurationUnit::Minutes), 600u);
    EXPECT_EQ(JoinDuration(2, DurationUnit::Hours), 7200u);
    EXPECT_EQ(JoinDuration(365, DurationUnit::Days), 31536000u);
    EXPECT_EQ(JoinDuration(4294967295u, DurationUnit::Days), 4294967295u);
}
