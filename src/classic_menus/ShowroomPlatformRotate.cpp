/*
 * Eases a height and a yaw part of the way each fixed step and writes them through placeTarget, so
 * the motion starts quickly and slows near its end. The static flags carry the state between the
 * lift and the menus: switchCar calls a menu, and a menu that switches turns sinking into rising.
 * Heights are read from this object but written to target, so the motion adds up only where moving
 * target also moves this object.
 */
#include "classic_menus/ShowroomPlatformRotate.h"

#include "classic_menus/carSelection.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiVehicleSelection.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"

bool ShowroomPlatformRotate::goDown = false;
bool ShowroomPlatformRotate::ComeUp = false;
std::string ShowroomPlatformRotate::NextOrPrevious;

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("ShowroomPlatformRotate", &ShowroomPlatformRotate::ResetStatics);
}  // namespace

void ShowroomPlatformRotate::ResetStatics() {
    goDown = false;
    ComeUp = false;
    NextOrPrevious.clear();
}

void ShowroomPlatformRotate::onStart() {
    goDown = false;
    ComeUp = false;
}

UiMainMenu* ShowroomPlatformRotate::uiMainMenuScript() {
    if (!uiMainMenuScript_) uiMainMenuScript_ = engine().findObjectOfType<UiMainMenu>();
    return uiMainMenuScript_.get();
}

void ShowroomPlatformRotate::onFixedUpdate() {
    const float step = engine().time().fixedDeltaTime();
    if (goDown) {
        ComeUp = false;
        const float h = eng::lerp(transform().position().y, lowPoint, step);
        const float yaw = eng::lerp(transform().eulerAngles().y, lowYaw, step);
        // This is the height the previous step left, so the switch comes one step after the snap
        // below. Once a menu sets ComeUp, the rising branch runs in this same step.
        if (target && target->transform().position().y < switchBelow) {
            engine().log().info("GOING DOWN");
            switchCar();
        }
        // Without the snap the ease would crawl over its last stretch: 11.05 goes straight to
        // 10.2, which is already under switchBelow.
        placeTarget(h < snapBelow ? snapHeight : h, yaw);
    }
    if (ComeUp) {
        const float h = eng::lerp(transform().position().y, restHeight, 3 * step);
        const float yaw = eng::lerp(transform().eulerAngles().y, restYaw, step);
        // The ease only approaches 14.2603, so the rise ends just short of it. The yaw eases at a
        // third of the height's rate and stops with it.
        if (h > restAbove) ComeUp = false;
        placeTarget(h, yaw);
    }
}

void ShowroomPlatformRotate::switchCar() {
    // The menu showing the cars acts: a running classic garage or coin vehicle
    // selection while it shows, else the panel main menu (which stays active
    // behind its panels). The first one that switches clears goDown, so no
    // second one follows it.
    const bool next = NextOrPrevious == "Next";
    if (!next && NextOrPrevious != "Previous") return;
    if (carSelection* garage = carSelection::Static.get(); garage && garage->isActiveAndEnabled()) {
        if (next) garage->showNextcar();
        else garage->showPreviouscar();
    }
    if (!goDown) return;
    if (UiVehicleSelection* panel = UiVehicleSelection::Static.get(); panel && panel->isActiveAndEnabled()) {
        if (next) panel->showNextcar();
        else panel->showPreviouscar();
    }
    if (!goDown) return;
    if (UiMainMenu* menu = uiMainMenuScript()) {
        if (next) menu->FncShowNextcar();
        else menu->FncShowPreviouscar();
    }
}

void ShowroomPlatformRotate::placeTarget(float height, float yaw) {
    const eng::Vec3 own = transform().position();
    if (target) target->transform().setPosition(eng::Vec3(own.x, height, own.z));
    const eng::Vec3 euler = transform().eulerAngles();
    transform().setEulerAngles(eng::Vec3(euler.x, yaw, euler.z));
}
