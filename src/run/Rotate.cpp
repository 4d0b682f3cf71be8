/*
 * Each frame adds to the stored angle and writes all three angles back, so turns made elsewhere
 * are overwritten.
 */
#include "run/Rotate.h"

#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rotate::onStart() { angle = transform().eulerAngles(); }

void Rotate::onUpdate() {
    angle.y += engine().time().deltaTime() * 100;
    transform().setEulerAngles(angle);
}
