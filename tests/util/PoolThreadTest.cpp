#include "util/PoolThread.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "util/UniqueHandle.h"

namespace {

// A job that waits for a later one must not hold that one back: the updates'
// workers wait on their transfers, which run on the pool too.
TEST(PoolThread, AWaitingJobLeavesRoomForTheJobItWaitsFor)
{
    UniqueKernelHandle second(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    DWORD firstThread = 0;
    DWORD secondThread = 0;
    DWORD firstWait = WAIT_FAILED;
    ASSERT_TRUE(RunOnPoolThread([&] {
        firstThread = GetCurrentThreadId();
        firstWait = WaitForSingleObject(second.get(), 10000);
        SetEvent(done.get());
    }));
    ASSERT_TRUE(RunOnPoolThread([&] {
        secondThread = GetCurrentThreadId();
        SetEvent(second.get());
    }));
    ASSERT_EQ(WaitForSingleObject(done.get(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(firstWait, static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_NE(firstThread, GetCurrentThreadId());
    EXPECT_NE(secondThread, firstThread);
}

}  // namespace
