/*
 * Deactivates its own object at start unless the active scene is MidNightCity.
 */
#include "run/HeadLight.h"

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

void HeadLight::onStart() {
    if (engine().scenes().activeName() != "MidNightCity") gameObject().setActive(false);
}
