/*
 * Turns pointer presses and releases into button feedback and a level choice. A press only records
 * the hit, plays the click and animates the button; the release casts its own ray and does the
 * navigation, so the object under the pointer at release decides. The choice is left in statics,
 * which outlast this screen when it hides itself.
 */
#include "classic_menus/levelSelection.h"

#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "data/IfPresent.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenService.h"
#include "sound/SoundController.h"

std::string levelSelection::levelName;
bool levelSelection::classicRun = false;
int levelSelection::panelCarIndex = -1;

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("levelSelection", &levelSelection::ResetStatics);
}  // namespace

void levelSelection::ResetStatics() {
    levelName.clear();
    classicRun = false;
    panelCarIndex = -1;
}

// Matching is case-sensitive, and the scene name can differ from the button's: "city" gives
// "City", while "Desert" passes unchanged. MouseUp ignores a tap when the result is empty.
std::string levelSelection::LevelFor(const std::string& buttonName) {
    if (buttonName == "highway") return "highway";
    if (buttonName == "city") return "City";
    if (buttonName == "Desert") return "Desert";
    if (buttonName == "japan") return "Japan";
    if (buttonName == "Snow") return "Snow";
    return "";
}

void levelSelection::onUpdate() {
    const eng::Input& in = engine().input();
    if (in.pointerDown() && !MouseDrag::isDrag) MouseDown(in.pointerPosition());
    if (in.pointerUp() && !MouseDrag::isDrag) MouseUp(in.pointerPosition());
}

void levelSelection::MouseDown(const eng::Vec2& position) {
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    hit = target;
    if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
    const std::string& name = target->name();
    if (name == "back" && !buttonRenders.empty()) MenuTap::setTexture(buttonRenders[0], buttonTexture, 1);
    else if (name == "dayLight" || name == "Sunny") engine().tweens().punchScale(*target, eng::Vec3(1, 1, 0), 0.3f);
}

void levelSelection::MouseUp(const eng::Vec2& position) {
    // Done before the hit test, so the back button loses its pressed texture even when the pointer
    // is released off every button.
    MenuTap::setTextures(buttonRenders, buttonTexture, 0);
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    hit = target;
    const std::string name = target->name();
    if (name == "back") {
        gameObject().setActive(false);
        setActive(carSelection, true);
        return;
    }
    const std::string level = LevelFor(name);
    if (level.empty()) return;
    // Both statics are set before the spinner is activated, so anything it runs on activation
    // already sees this choice.
    levelName = level;
    classicRun = true;
    setActive(LadingSpin, true);
    gameObject().setActive(false);
}
