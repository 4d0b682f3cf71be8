/*
 * Forwards presses to UiGamePlay as accelerator or brake calls, looking the panel up when its
 * reference is empty.
 */
#include "run_ui/PedalButton.h"

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "run_ui/UiGamePlay.h"

UiGamePlay* PedalButton::target() {
    if (!uiGamePlay) uiGamePlay = gameObject().getComponentInParent<UiGamePlay>();
    if (!uiGamePlay) uiGamePlay = engine().findObjectOfType<UiGamePlay>();
    return uiGamePlay.get();
}

void PedalButton::set(bool on) {
    held_ = on;
    UiGamePlay* ui = target();
    if (!ui) return;
    if (kind == Kind::Accelerator)
        ui->UiAccelerate(on);
    else
        ui->UiBrakes(on);
}

void PedalButton::onPointerDown(const eng::PointerEventData&) { set(true); }

void PedalButton::onPointerUp(const eng::PointerEventData&) {
    // Once onDisable has let go, held_ is false, so a late pointer-up does not send a second
    // release.
    if (held_) set(false);
}

void PedalButton::onDisable() {
    if (held_) set(false);
}
