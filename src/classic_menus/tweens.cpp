/*
 * Plays a menu object's entrance and undoes it again. Enabling records the current position as the
 * rest, jumps the object by an offset and tweens it back; disabling cancels the tween and restores
 * the rest. Without that restore, an object hidden halfway would take its halfway point as the new
 * rest next time and drift.
 */
#include "classic_menus/tweens.h"

#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"
#include "sound/SoundController.h"

void tweens::onEnable() {
    eng::Transform& t = transform();
    startPos = t.localPosition();
    eng::Vec3 shift(0, 0, 0);
    eng::Vec3 to = startPos;
    float time = 1.0f;
    eng::Ease curve = eng::Ease::InOutBack;
    bool sound = true;
    switch (buttonTween) {
        // The one case that sets no shift: the object starts where it stands and ends at its
        // parent's origin.
        case Tweenbuttons::inGameEndScroller: to = eng::Vec3(0, 0, 0); break;
        case Tweenbuttons::slideToLeftSide: shift = eng::Vec3(-OffsetPos.x, 0, 0); break;
        case Tweenbuttons::slideToRightSide: shift = eng::Vec3(OffsetPos.x, 0, 0); break;
        case Tweenbuttons::bringToTop: shift = eng::Vec3(0, OffsetPos.y, 0); break;
        case Tweenbuttons::bringToDown:
            shift = eng::Vec3(0, -OffsetPos.y, 0);
            time = 0.5f;
            curve = eng::Ease::Linear;
            sound = false;
            break;
        case Tweenbuttons::slideToLeftSideFast:
            shift = eng::Vec3(-OffsetPos.x, 0, 0);
            time = 0.5f;
            sound = false;
            break;
        case Tweenbuttons::slideToRightSideFast:
            shift = eng::Vec3(OffsetPos.x, 0, 0);
            time = 0.5f;
            sound = false;
            break;
    }
    // With the default OffsetPos, slideToLeftSide starts 20 units towards the object's own
    // negative x.
    if (shift != eng::Vec3(0, 0, 0)) t.translate(shift, eng::Space::Self);
    engine().tweens().moveLocal(gameObject(), to, time).ease(curve);
    if (sound)
        if (SoundController* s = SoundController::Static.get()) s->PlaySlider();
}

void tweens::onDisable() {
    engine().tweens().cancel(gameObject());
    transform().setLocalPosition(startPos);
}
