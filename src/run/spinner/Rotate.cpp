/*
 * Turns the object by speed times frame time, through TurnStep so that equal steps reuse one
 * quaternion.
 */
#include "run/spinner/Rotate.h"

#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spinner {

void Rotate::onUpdate() {
    transform().rotate(step_.of(eng::Vec3(0, 1, 0) * speed * engine().time().deltaTime()), eng::Space::Self);
}

}  // namespace spinner
