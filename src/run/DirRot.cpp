/*
 * Feeds a sine of engine time, remapped from -1..1 to 0..1, into a yaw blend; at time 0 with
 * Degrees 90 the yaw is 45.
 */
#include "run/DirRot.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void DirRot::onUpdate() {
    constexpr double twoPi = 6.283185307179586;
    Initial = {0, 0, 0};
    Final = {0, Degrees, 0};
    const float t = static_cast<float>(engine().time().time());
    TimeS = (std::sin(t * Speed * static_cast<float>(twoPi)) + 1) * 0.5f;
    transform().setEulerAngles(eng::lerp(Initial, Final, TimeS));
}
