/*
 * Holds a virtual axis at `direction` from press to release, with `held_` remembering whether this
 * button set it.
 */
#include "content/SteerButton.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace content {

void SteerButton::onPointerDown(const eng::PointerEventData&) {
    held_ = true;
    engine().input().setVirtualAxis(axis, direction);
}

void SteerButton::onPointerUp(const eng::PointerEventData&) { release(); }

void SteerButton::onDisable() { release(); }

void SteerButton::release() {
    // Hiding an unpressed button must not zero an axis another control holds.
    if (!held_) return;
    held_ = false;
    engine().input().setVirtualAxis(axis, 0);
}

}  // namespace content
