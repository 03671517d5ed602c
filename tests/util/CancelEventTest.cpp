/*
 * Tests CCancelEvent, which pairs a waitable event handle with a flag that threads can poll. Set
 * signals the event and raises the flag. The event resets itself after one wait, but the flag
 * stays raised until Reset clears both.
 */
#include "util/CancelEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(CancelEvent, StartsClearAndResetClearsAgain)
{
    CCancelEvent cancel;
    EXPECT_FALSE(cancel.IsCancelled());
    // A zero timeout tests whether the event is signalled without blocking.
    EXPECT_EQ(WaitForSingleObject(cancel.Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

    cancel.Set();
    // Reset must clear the event as well as the flag.
    cancel.Reset();
    EXPECT_FALSE(cancel.IsCancelled());
    EXPECT_EQ(WaitForSingleObject(cancel.Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST(CancelEvent, WaitingWorkerWakesOnSetAndSeesTheCancellation)
{
    CCancelEvent cancel;
    std::atomic<bool> waiting{false};
    DWORD waitResult = WAIT_FAILED;
    bool sawCancelled = false;
    std::thread worker([&] {
        waiting = true;
        waitResult = WaitForSingleObject(cancel.Handle(), 10000);
        sawCancelled = cancel.IsCancelled();
    });
    // The flag and the 50 ms sleep make it likely that the worker is already waiting when Set
    // comes. If Set came first, the event would stay signalled until the wait took it. The 10 s
    // timeout bounds a wait that never wakes.
    while (!waiting)
        std::this_thread::yield();
    Sleep(50);
    cancel.Set();
    worker.join();

    EXPECT_EQ(waitResult, static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(sawCancelled);
    EXPECT_TRUE(cancel.IsCancelled()) << "the flag stays while the event resets itself";
    EXPECT_EQ(WaitForSingleObject(cancel.Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "automatic reset: one wait per Set";
}

TEST(CancelEvent, FlagIsSeenByPollingThreads)
{
    CCancelEvent cancel;
    std::atomic<int> stopped{0};
    // The pollers never wait on the handle, so each can only stop by seeing the flag. A count of 3
    // means all of them saw it.
    std::thread pollers[3];
    for (std::thread& poller : pollers)
        poller = std::thread([&] {
            while (!cancel.IsCancelled())
                std::this_thread::yield();
            ++stopped;
        });
    cancel.Set();
    for (std::thread& poller : pollers)
        poller.join();
    EXPECT_EQ(stopped.load(), 3);
}

}  // namespace
