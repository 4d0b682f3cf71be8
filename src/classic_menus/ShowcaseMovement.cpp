/*
 * Multiplies the axis by the frame time, so the speed doesn't depend on the frame rate.
 */
#include "classic_menus/ShowcaseMovement.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

void ShowcaseMovement::onUpdate() {
    const float amount = engine().input().getAxis("Horizontal") * engine().time().deltaTime();
    transform().translate(eng::Vec3(0, 0, 1) * amount, eng::Space::World);
}
