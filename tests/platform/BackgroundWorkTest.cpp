// The seam for work beside the main loop: its result and its exception come
// out of the future, on a worker thread where there are threads.
#include "platform/core/BackgroundWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

TEST(BackgroundWork, ResultsAndErrorsComeOutOfTheFuture) {
    const std::thread::id caller = std::this_thread::get_id();
    auto done = eng::runBeside([caller] { return std::this_thread::get_id() != caller; });
    EXPECT_EQ(done.get(), eng::hasThreads);  // beside the caller only where there are threads

    auto failed = eng::runBeside([]() -> int { throw std::runtime_error("no font"); });
    EXPECT_THROW(failed.get(), std::runtime_error);
}

TEST(BackgroundWork, WithoutThreadsTheWorkIsDoneAtTheCall) {
    bool ran = false;
    auto done = eng::runNow([&ran] {
        ran = true;
        return 7;
    });
    EXPECT_TRUE(ran);  // before anyone waits
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(done.get(), 7);
    auto failed = eng::runNow([] { throw std::runtime_error("no sound device"); });
    EXPECT_THROW(failed.get(), std::runtime_error);
}
