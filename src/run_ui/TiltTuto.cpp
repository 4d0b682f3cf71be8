#include "run_ui/TiltTuto.h"

#include "data/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"

void TiltTuto::onEnable() {
    eng::PrefStore& prefs = engine().prefs();
    const int shown = prefs.getInt(Prefs::tiltPlayTimes, 0);
    if (shown > 2) {
        engine().destroy(gameObject());
    } else {
        transform().setLocalScale(eng::Vec3(1, 1, 1));
        prefs.setInt(Prefs::tiltPlayTimes, shown + 1);
    }
    if (description) {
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
