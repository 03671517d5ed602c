// The launcher of the connection commands: commands start in the order
// asked for, none is lost when the launcher goes away with some still
// waiting, and a start the shell refuses is reported.
#include "app/CommandLauncher.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Record {
    std::mutex lock;
    std::vector<std::wstring> started;
    std::vector<std::pair<std::wstring, int>> failed;
};

}  // namespace

TEST(CommandLauncher, StartsInOrderAndFinishesWhatWaitsWhenDestroyed)
{
    Record record;
    // The first start is held until every command has been asked for, so
    // that the others are still waiting when the launcher is destroyed.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id caller = std::this_thread::get_id();
    std::thread::id starterThread;
    {
        CCommandLauncher launcher(
            [&](const std::wstring& program, int result) {
                std::lock_guard guard(record.lock);
                record.failed.emplace_back(program, result);
            },
            [&](const std::wstring& program, const std::wstring& parameters) {
                released.wait();
                std::lock_guard guard(record.lock);
                starterThread = std::this_thread::get_id();
                record.started.push_back(program + L" " + parameters);
                return program == L"missing.exe" ? 2 : 42;  // ERROR_FILE_NOT_FOUND as the shell answers it
            });
        launcher.Launch(L"first.cmd", L"198.51.100.4");
        launcher.Launch(L"missing.exe", L"");
        launcher.Launch(L"third.cmd", L"/x");
        release.set_value();
    }
    const std::vector<std::wstring> expected = {L"first.cmd 198.51.100.4", L"missing.exe ", L"third.cmd /x"};
    EXPECT_EQ(record.started, expected);
    ASSERT_EQ(record.failed.size(), 1u);
    EXPECT_EQ(record.failed[0].first, L"missing.exe");
    EXPECT_EQ(record.failed[0].second, 2);
    // The asking thread did not start them itself.
    EXPECT_NE(starterThread, caller);
}
