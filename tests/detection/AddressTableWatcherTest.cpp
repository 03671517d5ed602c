/*
 * Checks that CAddressTableWatcher signals an event when the rows returned by its reader change,
 * and stays silent otherwise. ScriptedTable is the reader: tests swap its rows with Set, and it
 * counts every Read. The watcher reads from its own thread while the test sleeps or waits, so the
 * rows are behind a lock. Rows that come back reordered do not count as a change, and a stopped
 * watcher reads no more.
 */
#include "detection/AddressTableWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

using Row = CAddressTableWatcher::Row;

// The mutex guards the rows, because Read runs on the watcher's thread while the test calls Set.
class ScriptedTable {
public:
    std::vector<Row> Read()
    {
        std::lock_guard guard(m_lock);
        ++reads;
        return m_rows;
    }
    void Set(std::vector<Row> rows)
    {
        std::lock_guard guard(m_lock);
        m_rows = std::move(rows);
    }
    std::atomic<int> reads{0};

private:
    std::mutex m_lock;
    std::vector<Row> m_rows;
};

class WatcherTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The event resets itself, so each wait uses up one signal, which lets the tests count one
        // signal per change.
        event.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        table.Set({{2, 0x0100000A, 0x00FFFFFF}});
    }
    // Milliseconds until the event is signalled, or -1 after the limit.
    long long WaitForSignal(DWORD limit)
    {
        const auto start = std::chrono::steady_clock::now();
        if (WaitForSingleObject(event.get(), limit) != WAIT_OBJECT_0)
            return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    UniqueKernelHandle event;
    ScriptedTable table;
};

TEST_F(WatcherTest, SignalsEachChangeOfTheTableAndNothingElse)
{
    CAddressTableWatcher watcher([this] { return table.Read(); });
    ASSERT_TRUE(watcher.Start(event.get()));
    // 700 ms with an unchanged table must pass with no signal.
    EXPECT_EQ(WaitForSignal(700), -1);   // no change, no signal

    table.Set({{2, 0x0100000A, 0x00FFFFFF}, {3, 0x0200000A, 0x00FFFFFF}});   // added
    // Seen at one of the next readings.
    EXPECT_GE(WaitForSignal(4 * CAddressTableWatcher::kInterval), 0);
    // The second wait must time out, showing one change gives a single signal, not one per
    // reading.
    EXPECT_EQ(WaitForSignal(CAddressTableWatcher::kInterval + 100), -1);   // once per change

    table.Set({{3, 0x0200000A, 0x00FFFFFF}, {2, 0x0100000A, 0x00FFFFFF}});   // the same rows reordered
    EXPECT_EQ(WaitForSignal(2 * CAddressTableWatcher::kInterval + 100), -1);

    table.Set({{3, 0x0300000A, 0x00FFFFFF}, {2, 0x0100000A, 0x00FFFFFF}});   // changed address
    EXPECT_GE(WaitForSignal(2000), 0);
    table.Set({});                                                             // all removed
    EXPECT_GE(WaitForSignal(2000), 0);
}

TEST_F(WatcherTest, StopsReadingOnceStopped)
{
    CAddressTableWatcher watcher([this] { return table.Read(); });
    ASSERT_TRUE(watcher.Start(event.get()));
    Sleep(300);
    // After Stop, the read count is taken and must stay the same through 600 ms and a changed
    // table, with no signal pending.
    watcher.Stop();
    const int reads = table.reads.load();
    EXPECT_GE(reads, 1);
    table.Set({});
    Sleep(600);
    EXPECT_EQ(table.reads.load(), reads);
    EXPECT_EQ(WaitForSignal(0), -1);
}

TEST(AddressChangeSource, WineNeedsTheWatcher)
{
    // These tests run under Wine, whose notification never signals.
    EXPECT_TRUE(CAddressTableWatcher::IsNotificationBroken());
}

}  // namespace
