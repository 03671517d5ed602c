#include "config/UpdateQueue.h"

#include <gtest/gtest.h>

namespace {

// The queue only stores the pointers; distinct addresses stand for items.
CData* Item(int n)
{
    static char items[16];
    return reinterpret_cast<CData*>(&items[n]);
}

TEST(UpdateQueue, FiveRunTheRestWaitInOrder)
{
    CUpdateQueue queue;
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(queue.CanStart());
        queue.OnStarted(Item(n));
    }
    EXPECT_FALSE(queue.CanStart());
    queue.Enqueue(Item(5));
    queue.Enqueue(Item(6));
    queue.Enqueue(Item(5));   // once only
    EXPECT_EQ(queue.GetQueuedCount(), 2u);

    EXPECT_TRUE(queue.TakeFinished(Item(2)));
    EXPECT_FALSE(queue.TakeFinished(Item(2)));   // a second report is not counted twice
    EXPECT_TRUE(queue.CanStart());
    EXPECT_EQ(queue.PopNext(), Item(5));
    EXPECT_EQ(queue.PopNext(), Item(6));
    EXPECT_EQ(queue.PopNext(), nullptr);
}

TEST(UpdateQueue, RemovedItemsAreForgottenEverywhere)
{
    CUpdateQueue queue;
    queue.OnStarted(Item(0));
    queue.Enqueue(Item(1));
    queue.Enqueue(Item(2));
    queue.Remove(Item(0));
    queue.Remove(Item(1));
    EXPECT_FALSE(queue.IsRunning(Item(0)));
    EXPECT_FALSE(queue.TakeFinished(Item(0)));   // its late message is dropped
    EXPECT_EQ(queue.GetRunningCount(), 0u);
    EXPECT_EQ(queue.PopNext(), Item(2));
}

}  // namespace
