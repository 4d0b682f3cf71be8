/*
 * Ties a slider to a virtual axis: onStart sets the range and adds the listener, and letting go or
 * disabling brings both back to 0.
 */
#include "content/SteeringWheelControl.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"

namespace content {

void SteeringWheelControl::onStart() {
    auto* slider = gameObject().getComponent<eng::Slider>();
    // `bound_` keeps a repeated start from adding a second listener.
    if (!slider || bound_) return;
    bound_ = true;
    slider->setRange(-1, 1);
    slider->setValue(0, false);
    slider->onValueChanged.add(*this, [this](float v) { engine().input().setVirtualAxis(axis, v); });
}

void SteeringWheelControl::onPointerUp(const eng::PointerEventData&) {
    if (auto* slider = gameObject().getComponent<eng::Slider>()) slider->setValue(0);
    // Written directly as well, so the axis is zeroed even without a slider.
    engine().input().setVirtualAxis(axis, 0);
}

void SteeringWheelControl::onDisable() {
    if (auto* slider = gameObject().getComponent<eng::Slider>()) slider->setValue(0, false);
    if (bound_) engine().input().setVirtualAxis(axis, 0);
}

}  // namespace content
