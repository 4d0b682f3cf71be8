/*
 * Turns the held state of the accelerator control into a class-wide flag once per frame and lets
 * the throttle decay while the control is released. Enabling an instance makes it the current one
 * and clears both flags, so a press from before does not carry over.
 */
#include "run/AccelerationIndicator.h"

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "run/CarController.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("AccelerationIndicator", &AccelerationIndicator::ResetStatics);
}  // namespace

eng::Ref<AccelerationIndicator> AccelerationIndicator::Static;
bool AccelerationIndicator::isAccelerating = false;

void AccelerationIndicator::ResetStatics() {
    Static.reset();
    isAccelerating = false;
}

void AccelerationIndicator::onEnable() {
    Static = this;
    isAccelerationPressed = false;
    isAccelerating = false;
}

// Per frame, not per physics step: while released the throttle also bleeds off
// above speed 4.
void AccelerationIndicator::onUpdate() {
    if (isAccelerationPressed) {
        isAccelerating = true;
        return;
    }
    if (CarController::actualSpeed > 4) CarController::isDoubleSpeed -= engine().time().deltaTime() / 20.0f;
    isAccelerating = false;
}
