#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace eng {

// An animation controller with named states for an interface element: each
// state slides the element's anchored position to its own place over its
// duration (0: at once). Playing a state replaces the one running.
class Animator : public Component {
public:
    struct State {
        std::string name;
        Vec2 anchoredPosition{0, 0};
        float seconds = 0.3f;
    };

    std::vector<State> states;

    // Plays `name`; an unknown state is a logged error and changes nothing.
    void play(const std::string& name);
    // The state played last ("" before any).
    const std::string& currentState() const { return current_; }
    bool hasState(const std::string& name) const;

private:
    std::string current_;
    std::optional<TweenId> tween_;
};

}  // namespace eng
