#pragma once
#include <functional>
#include <map>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace eng {

class Input;

// Input actions on a timeline, for headless runs and tests. The driver calls
// apply() before each frame with the current clock; actions queue raw events
// that the next frame sees.
class ScriptedInput {
public:
    using Action = std::function<void(Input&)>;

    void at(double seconds, Action action);
    // Key held from `from` until `until`.
    void holdKey(Key key, double from, double until);
    // Pointer pressed at `position` at `seconds` and released there `holdSeconds` later.
    void tap(double seconds, Vec2 position, double holdSeconds = 0);

    // Runs every action due at or before nowSeconds, in order of time (equal
    // times in the order they were added). Actions may add further actions;
    // those already due run in the same call.
    void apply(Input& input, double nowSeconds);
    bool finished() const { return pending_.empty(); }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    std::multimap<double, Action> pending_;  // equal keys keep insertion order
};

} // namespace eng
