/*
 * Keeps a time-ordered queue of callbacks: at() fills it, holdKey() and tap() add press and
 * release pairs through at(), and apply() removes and runs what is due.
 */
#include "platform/input/ScriptedInput.h"

#include <utility>

#include "platform/input/Input.h"

namespace eng {

void ScriptedInput::at(double seconds, Action action) {
    // Calling an empty std::function would throw in apply().
    if (!action) return;
    pending_.emplace(seconds, std::move(action));
}

void ScriptedInput::holdKey(Key key, double from, double until) {
    at(from, [key](Input& in) { in.queueKey(key, true); });
    at(until, [key](Input& in) { in.queueKey(key, false); });
}

void ScriptedInput::tap(double seconds, Vec2 position, double holdSeconds) {
    at(seconds, [position](Input& in) { in.queuePointerButton(true, position); });
    at(seconds + holdSeconds, [position](Input& in) { in.queuePointerButton(false, position); });
}

void ScriptedInput::apply(Input& input, double nowSeconds) {
    // One at a time, so actions added by an action are ordered with the rest.
    while (!pending_.empty() && pending_.begin()->first <= nowSeconds) {
        // Taken out before it runs, because the action may insert into the map and change what
        // begin() refers to.
        Action action = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        action(input);
    }
}

} // namespace eng
