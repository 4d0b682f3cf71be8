#pragma once
// The one seam for work the desktop does beside the main loop (building the
// first scene while the window opens, synthesizing sounds, baking the font,
// opening the sound device). Where there are no threads (a browser build
// without them) the work runs inline, at the call, and the future is ready.
#include <future>
#include <type_traits>
#include <utility>

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool hasThreads = false;
#else
inline constexpr bool hasThreads = true;
#endif

// Runs `work` now, at the call, with its result (or its exception) in a
// future that is ready: what runBeside does without threads.
template <class F> auto runNow(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    std::packaged_task<std::invoke_result_t<std::decay_t<F>>()> task(std::forward<F>(work));
    auto result = task.get_future();
    task();
    return result;
}

// Starts `work` on a worker thread, or runs it now without threads; either way
// its result (or its exception) comes out of the returned future.
template <class F> auto runBeside(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    if constexpr (hasThreads)
        return std::async(std::launch::async, std::forward<F>(work));
    else
        return runNow(std::forward<F>(work));
}

}  // namespace eng
