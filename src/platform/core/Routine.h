#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace eng {

using RoutineId = std::uint64_t;

// What a suspended routine waits for. The scheduler (Engine) resumes it when
// the wait is over.
struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, NextFrame, Until };
    Kind kind = Kind::None;
    double seconds = 0;             // requested length of a timed wait
    std::int64_t dueTick = 0;       // filled by the scheduler
    bool armed = false;             // scheduler has turned seconds into dueTick
    std::function<bool()> until;    // for Kind::Until
};

// A routine: a C++20 coroutine returning Routine, started with
// Component::startRoutine. Inside it:
//   co_await wait(1.5);          // seconds of game time (stops while time scale is 0)
//   co_await waitRealtime(1.5);  // seconds of unscaled time
//   co_await nextFrame();
//   co_await waitUntil([&]{ return ready; });
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Awaitable that records its wait in the routine's promise and suspends.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline RoutineAwaiter wait(double seconds) {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::GameSeconds;
    a.wait.seconds = seconds;
    return a;
}
inline RoutineAwaiter waitRealtime(double seconds) {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::RealSeconds;
    a.wait.seconds = seconds;
    return a;
}
inline RoutineAwaiter nextFrame() {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::NextFrame;
    return a;
}
inline RoutineAwaiter waitUntil(std::function<bool()> condition) {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::Until;
    a.wait.until = std::move(condition);
    return a;
}

} // namespace eng
