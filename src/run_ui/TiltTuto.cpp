/*
 * Asks the stored counter whether the overlay may show, then shows or destroys it; both paths end
 * in onDisable, so the start message goes out even when nothing is shown.
 */
#include "run_ui/TiltTuto.h"

#include "data/Prefs.h"
#include "data/TutorialCounter.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"

void TiltTuto::onEnable() {
    if (TutorialCounter::TakeShowing(engine().prefs(), Prefs::tiltPlayTimes))
        transform().setLocalScale(eng::Vec3(1, 1, 1));
    else
        engine().destroy(gameObject());
    if (description) {
        // Saved before zeroing, because onStart tweens back to this size.
        originalScale = description->transform().localScale();
        description->transform().setLocalScale(eng::Vec3(0, 0, 0));
    }
}

void TiltTuto::onStart() {
    engine().destroy(gameObject(), 3);
    if (description)
        engine().tweens().scale(*description, originalScale, 0.5f).ease(eng::Ease::OutQuad).delay(1);
}

void TiltTuto::onDisable() {
    if (eng::GameObject* controller = engine().find("GameController"))
        engine().sendMessage(*controller, "OnGameStart", false);
}
