/*
 * Projects the movement since the last late update onto the forward axis and turns that distance
 * into a wheel angle.
 */
#include "run/WheelSpin.h"

#include <cmath>

#include "platform/core/Transform.h"

// Starting from here keeps a move made while disabled from counting as rolling.
void WheelSpin::onEnable() { last_ = transform().position(); }

void WheelSpin::onLateUpdate() {
    const eng::Vec3 now = transform().position();
    const float rolled = glm::dot(now - last_, transform().forward());
    last_ = now;
    if (rolled == 0 || radius <= 0) return;
    // Distance over radius is radians: 0.25 m at radius 0.25 adds about 57.3 degrees.
    angle_ = std::fmod(angle_ + glm::degrees(rolled / radius), 360.0f);
    const eng::Quat turn = eng::quatFromEuler(eng::Vec3(angle_, 0, 0));
    for (const auto& wheel : wheels)
        if (eng::GameObject* w = wheel.get()) w->transform().setLocalRotation(turn);
}
