/*
 * Turns the object by Speed times the frame time, whatever the frame rate.
 */
#include "run/BladeRot.h"

#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void BladeRot::onUpdate() {
    transform().rotate(step_.of({0, 0, Speed * engine().time().deltaTime()}), eng::Space::Self);
}
