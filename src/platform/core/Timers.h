#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace eng {

class Component;
class Log;

// Calls by name after a delay, once or repeating, on game-time ticks. A timer
// dies with its component; timers added while due ones run fire on the next pass.
class Timers {
public:
    explicit Timers(Log& log) : log_(log) {}

    // `first` and `every` in seconds from `now` (ticks); every 0 for one call.
    // An owner without the method is a logged error.
    void add(Component& owner, const std::string& method, double first, double every, std::int64_t now);
    // Every timer of `owner`, or only those calling `method`.
    void cancel(const Component& owner, const std::string* method);
    bool has(const Component& owner, const std::string& method) const;
    // Calls what is due at `now`, in the order the timers were added.
    void run(std::int64_t now);

private:
    struct Timer {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string method;
        std::int64_t due;
        std::int64_t every;  // 0 for one-shot
        bool cancelled = false;
    };
    Log& log_;
    std::vector<Timer> timers_;
    std::int64_t earliest_ = INT64_MAX;  // no timer is due before this tick
};

}  // namespace eng
