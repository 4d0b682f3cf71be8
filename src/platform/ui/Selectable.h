#pragma once
#include "platform/core/Component.h"

namespace eng {

// Base of the controls a press acts on (buttons, toggles, sliders). An
// element carrying one receives presses; it acts on them only while
// interactable.
class Selectable : public Component {
public:
    Selectable() = default;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Its own flag, active and enabled, and every opacity group above allows it.
    bool isInteractable() const;

private:
    bool interactable_ = true;
};

} // namespace eng
