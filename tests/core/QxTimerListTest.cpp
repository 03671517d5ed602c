/*
 * Tests CQxTimerList, which counts ticks for each started timer and, when the count reaches the
 * period, restarts it and delivers the firing to the engine sink for engine timers or to the
 * owning CQxTimerOwner. Both fakes log each delivery by name into one shared FiringLog, so the
 * order across receivers can be checked, and their onFire hooks let a test create, delete or tick
 * again from inside a delivery. Members are built in declaration order, so the list is constructed
 * after the engine it is given.
 */
#include "core/QxTimerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/QxEngineTimerSink.h"
#include "core/QxTimerOwner.h"

namespace {

// Records every firing, by name, in the order it arrived.
struct FiringLog {
    std::vector<std::string> entries;
};

class FakeEngine : public CQxEngineTimerSink {
public:
    explicit FakeEngine(FiringLog& log) : m_log(log) {}
    void OnEngineTimer(CQxTimer* timer) override
    {
        m_log.entries.push_back("engine");
        fired.push_back(timer);
        // The hook runs after the firing is logged, so a test can re-enter the timer list
        // mid-tick.
        if (onFire)
            onFire(timer);
    }
    std::vector<CQxTimer*> fired;
    std::function<void(CQxTimer*)> onFire;

private:
    FiringLog& m_log;
};

class FakeConnection : public CQxTimerOwner {
public:
    FakeConnection(FiringLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnTimer(CQxTimer* timer) override
    {
        m_log.entries.push_back(m_name);
        fired.push_back(timer);
        if (onFire)
            onFire(timer);
    }
    std::vector<CQxTimer*> fired;
    std::function<void(CQxTimer*)> onFire;

private:
    FiringLog& m_log;
    std::string m_name;
};

class QxTimerListTest : public ::testing::Test {
protected:
    void Tick(int times)
    {
        for (int i = 0; i < times; ++i)
            timers.Tick();
    }

    FiringLog log;
    FakeEngine engine{log};
    FakeConnection first{log, "first"};
    FakeConnection second{log, "second"};
    CQxTimerList timers{engine};
};

TEST_F(QxTimerListTest, ActiveTimerFiresEveryPeriodAndInactiveOneNever)
{
    CQxTimer* running = timers.CreateTimer(first, 3);
    CQxTimer* idle = timers.CreateTimer(second, 1);
    // A created timer stays inactive until StartTimer.
    EXPECT_FALSE(running->IsActive());
    timers.StartTimer(running);

    int tick = 0;
    std::vector<int> firedAt;
    first.onFire = [&](CQxTimer*) { firedAt.push_back(tick); };
    // The hook reads tick, so each firing records the tick it came on: period 3 fires on ticks 3,
    // 6 and 9.
    for (tick = 1; tick <= 9; ++tick)
        timers.Tick();
    EXPECT_EQ(firedAt, (std::vector<int>{3, 6, 9}));
    // The count restarts at zero on each firing, so after the ninth tick it is back at 0.
    EXPECT_EQ(running->GetCount(), 0);
    EXPECT_TRUE(second.fired.empty());
    // The unstarted timer with period 1 neither fired nor counted.
    EXPECT_EQ(idle->GetCount(), 0);
}

TEST_F(QxTimerListTest, SecondStartDoesNotPostponeFiring)
{
    CQxTimer* timer = timers.CreateTimer(first, 60);
    timers.StartTimer(timer);
    Tick(59);
    // Starting an active timer keeps its count of 59, so the next tick still reaches 60 and fires.
    timers.StartTimer(timer);
    EXPECT_EQ(timer->GetCount(), 59);
    Tick(1);
    EXPECT_EQ(first.fired.size(), 1u);
}

TEST_F(QxTimerListTest, StopResetsCountSoTheNextStartWaitsAFullPeriod)
{
    CQxTimer* timer = timers.CreateTimer(first, 60);
    timers.StartTimer(timer);
    Tick(59);
    // StopTimer clears the count and stopped timers do not count, so after restarting the full 60
    // ticks are needed again.
    timers.StopTimer(timer);
    EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(timer->GetCount(), 0);
    Tick(100);
    timers.StartTimer(timer);
    Tick(59);
    EXPECT_TRUE(first.fired.empty());
    Tick(1);
    EXPECT_EQ(first.fired.size(), 1u);
}

TEST_F(QxTimerListTest, PeriodChangeKeepsTheRunningCount)
{
    CQxTimer* raised = timers.CreateTimer(first, 10);
    CQxTimer* lowered = timers.CreateTimer(second, 60);
    timers.StartTimer(raised);
    timers.StartTimer(lowered);
    Tick(5);
    // The count continues from 5, reaches 20 fifteen ticks later and fires, then counts the
    // remaining 10 ticks.
    raised->SetPeriod(20);
    Tick(25);  // lowered: count 30, still below 60
    EXPECT_TRUE(second.fired.empty());
    EXPECT_EQ(first.fired.size(), 1u) << "the raised period counts on from 5, firing at 20";
    EXPECT_EQ(raised->GetCount(), 10);

    lowered->SetPeriod(10);  // below its count of 30
    Tick(1);
    EXPECT_EQ(second.fired.size(), 1u) << "a count already past the period fires on the next tick";
    // After that firing the count restarted at zero, so the next one comes a full ten ticks later.
    Tick(10);
    EXPECT_EQ(second.fired.size(), 2u);
}

TEST_F(QxTimerListTest, CountingPausesWithoutTicksAndResumesWhereItStopped)
{
    // A suspended engine does not tick: only ticks count, never elapsed time.
    CQxTimer* timer = timers.CreateTimer(first, 60);
    timers.StartTimer(timer);
    Tick(30);
    // ... suspended for ten minutes: no ticks ...
    Tick(29);
    EXPECT_TRUE(first.fired.empty());
    Tick(1);
    EXPECT_EQ(first.fired.size(), 1u);
}

TEST_F(QxTimerListTest, EngineTimersGoToTheEngineAndConnectionTimersToTheirOwnerInArrayOrder)
{
    // Created in the order second, engine, first, so the log shows delivery follows the array
    // order, not the owner or kind.
    CQxTimer* a = timers.CreateTimer(second, 1);
    CQxTimer* e = timers.CreateEngineTimer(1);
    CQxTimer* b = timers.CreateTimer(first, 1);
    EXPECT_EQ(e->GetKind(), CQxTimer::kEngine);
    // An engine timer has no owner; its firings go to the engine sink.
    EXPECT_EQ(e->GetOwner(), nullptr);
    EXPECT_EQ(a->GetKind(), CQxTimer::kConnection);
    EXPECT_EQ(a->GetOwner(), &second);
    for (CQxTimer* t : {a, e, b})
        timers.StartTimer(t);

    Tick(1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"second", "engine", "first"}));
    EXPECT_EQ(engine.fired, std::vector<CQxTimer*>{e});
    EXPECT_EQ(first.fired, std::vector<CQxTimer*>{b});
    EXPECT_EQ(second.fired, std::vector<CQxTimer*>{a});
}

TEST_F(QxTimerListTest, DeleteTimerRefusesTimersNotInTheArray)
{
    CQxTimer* timer = timers.CreateTimer(first, 5);
    // A timer built outside the list is not in its array and cannot be deleted through it.
    CQxTimer stranger(CQxTimer::kEngine, 5, nullptr);
    EXPECT_FALSE(timers.DeleteTimer(&stranger));
    EXPECT_FALSE(timers.DeleteTimer(nullptr));
    EXPECT_TRUE(timers.DeleteTimer(timer));
    EXPECT_FALSE(timers.DeleteTimer(timer)) << "already deleted";
}

TEST_F(QxTimerListTest, FiringTimerMayDeleteItselfAndTheNextTimerStillFires)
{
    CQxTimer* self = timers.CreateTimer(first, 1);
    CQxTimer* next = timers.CreateTimer(second, 1);
    timers.StartTimer(self);
    timers.StartTimer(next);
    // Deleting itself inside its own delivery must not skip the next timer in the array, which
    // keeps firing on every tick.
    first.onFire = [&](CQxTimer* timer) { EXPECT_TRUE(timers.DeleteTimer(timer)); };

    Tick(3);
    EXPECT_EQ(first.fired.size(), 1u);
    EXPECT_EQ(second.fired.size(), 3u);
    EXPECT_FALSE(timers.DeleteTimer(self));
    EXPECT_TRUE(timers.DeleteTimer(next));
}

TEST_F(QxTimerListTest, TimerDeletedDuringATickIsNotDelivered)
{
    CQxTimer* deleter = timers.CreateTimer(first, 1);
    CQxTimer* victim = timers.CreateTimer(second, 1);
    timers.StartTimer(deleter);
    timers.StartTimer(victim);
    // Only the first firing deletes victim, which sits later in the array, so it is gone before
    // the tick reaches it and is never delivered.
    first.onFire = [&](CQxTimer*) {
        if (victim) {
            EXPECT_TRUE(timers.DeleteTimer(victim));
            victim = nullptr;
        }
    };

    Tick(2);
    EXPECT_EQ(first.fired.size(), 2u);
    EXPECT_TRUE(second.fired.empty());
}

TEST_F(QxTimerListTest, TimerCreatedDuringATickCountsFromTheNextTick)
{
    CQxTimer* creator = timers.CreateTimer(first, 1);
    timers.StartTimer(creator);
    CQxTimer* created = nullptr;
    first.onFire = [&](CQxTimer*) {
        if (created)
            return;
        // Enough timers to make the array grow while the tick walks it.
        for (int i = 0; i < 20; ++i)
            timers.StartTimer(timers.CreateTimer(second, 100));
        created = timers.CreateTimer(second, 1);
        timers.StartTimer(created);
    };

    Tick(1);
    ASSERT_NE(created, nullptr);
    // Created mid-tick, the new timer was not counted in that tick: its count is still 0 and it
    // fires only on the next.
    EXPECT_EQ(created->GetCount(), 0);
    EXPECT_TRUE(second.fired.empty());
    Tick(1);
    EXPECT_EQ(second.fired, std::vector<CQxTimer*>{created});
}

TEST_F(QxTimerListTest, DeliveryThatTicksAgainWhilePumpingMessagesStaysSafe)
{
    CQxTimer* pumping = timers.CreateEngineTimer(2);
    CQxTimer* other = timers.CreateTimer(first, 1);
    CQxTimer* last = timers.CreateTimer(second, 1);
    for (CQxTimer* t : {pumping, other, last})
        timers.StartTimer(t);
    engine.onFire = [&](CQxTimer*) {
        // A wait that pumps messages lets the next one-second tick in.
        first.onFire = [&](CQxTimer* timer) { timers.DeleteTimer(timer); };
        // In this nested tick other fires and deletes itself and last fires; last is then deleted,
        // so the outer tick resumes with both of them gone and must deliver neither.
        timers.Tick();
        timers.DeleteTimer(last);
    };

    Tick(2);
    EXPECT_EQ(first.fired.size(), 2u) << "once in the first tick, once in the nested one";
    EXPECT_EQ(second.fired.size(), 2u) << "first tick and nested tick; deleted before the outer tick reached it";
    EXPECT_FALSE(timers.DeleteTimer(other));
    EXPECT_FALSE(timers.DeleteTimer(last));
    // pumping outlives all of this and is still in the array.
    EXPECT_TRUE(timers.DeleteTimer(pumping));
}

}  // namespace
