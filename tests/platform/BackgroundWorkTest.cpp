// The seam for work beside the main loop: its result and its exception come
// out of the future, on a worker thread where there are threads.
#include "platform/core/BackgroundWork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

TEST(BackgroundWork, ResultsAndErrorsComeOutOfTheFuture) {
    const std::thread::id caller = std::this_thread::get_id();
    auto done = eng::runBeside([caller] { return std::this_thread::get_id() != caller; });
    EXPECT_EQ(done.get(), eng::hasThreads);  // beside the caller only where there are threads

    auto failed = eng::runBeside([]() -> int { throw std::runtime_error("no font"); });
    EXPECT_THROW(failed.get(), std::runtime_error);
}
