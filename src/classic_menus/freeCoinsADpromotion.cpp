/*
 * Answers a tap released on the offer screen by showing one of two neighbouring screens and hiding
 * its own; releases are skipped while MouseDrag::isDrag is set.
 */
#include "classic_menus/freeCoinsADpromotion.h"

#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "data/IfPresent.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "sound/SoundController.h"

void freeCoinsADpromotion::onUpdate() {
    const eng::Input& in = engine().input();
    if (in.pointerUp() && !MouseDrag::isDrag) MouseUp(in.pointerPosition());
}

void freeCoinsADpromotion::MouseUp(const eng::Vec2& position) {
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
    const std::string name = target->name();
    engine().log().info(gameObject().name() + "    " + name);
    if (name == "GETMORE") setActive(InAppPurchaseMenu, true);
    else if (name == "BACK") setActive(carSelectionMenu, true);
    else return;
    // Reached only for the two names above; any other hit has played the click and been logged,
    // but leaves the offer on screen.
    gameObject().setActive(false);
}
