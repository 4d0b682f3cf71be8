/*
 * Drives the first classic screen from saved preferences. onStart writes the first-run values if
 * needed and then reads the selected car, wheel sets and paint, so the set-up has to come first.
 * After that, a pointer release that did not end a drag becomes a ray hit, and the name of the
 * object hit selects the action. Models are found by car number in carMeshObj, while their names
 * form part of the ownership keys and asset paths.
 */
#include "classic_menus/MainMenu.h"

#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/ShowroomCar.h"
#include "classic_menus/carSelection.h"
#include "data/FirstRunValues.h"
#include "data/HelperScript.h"
#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/ProductInfo.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/system/AppServices.h"

namespace {
// Registered during static initialisation; the constant exists only for that side effect.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("MainMenu", &MainMenu::ResetStatics);
}  // namespace

eng::Ref<eng::GameObject> MainMenu::selectedCarWheels;

void MainMenu::ResetStatics() { selectedCarWheels.reset(); }

// For car 0 named "Sedan" this saves the wheel set "Sedan_WS_2" and the paint "Sedan_Orange",
// zeroes three upgrade counters, and marks Orange and _WS_2 as owned, the other paints and the
// sets up to _WS_6 as not owned.
void MainMenu::WriteFirstRunCar(eng::PrefStore& prefs, int car, const std::string& name) {
    const auto n = static_cast<std::size_t>(car);
    prefs.setString(Prefs::CarWheelsKey(n), name + "_WS_2");
    for (const char* stat : {"Speed", "Handling", "Brakes"}) prefs.setInt(Prefs::CarUpgradedKey(n, stat), 0);
    prefs.setString(Prefs::CarColorKey(n), name + "_Orange");
    for (const char* colour : carSelection::colours)
        prefs.setInt(Prefs::PaintOwnedKey(name, colour), std::string(colour) == "Orange" ? 1 : 0);
    for (int k = 2; k <= 6; ++k) prefs.setInt(Prefs::WheelsOwnedKey(name, "_WS_" + std::to_string(k)), k == 2 ? 1 : 0);
}

void MainMenu::SetupAllCarsForTheFirstTime() {
    eng::PrefStore& prefs = engine().prefs();
    FirstRunValues::Write(prefs, [&] {
        // An empty model slot is skipped but still uses up its number, so the keys of later cars
        // don't shift.
        for (std::size_t i = 0; i < carMeshObj.size(); ++i)
            if (const eng::GameObject* m = carMeshObj[i].get()) WriteFirstRunCar(prefs, static_cast<int>(i), m->name());
    });
    // The catalogue saves its stats under the same "car" + N + "Speed" keys,
    // so a catalogue saved before this first start would leave the starter
    // cars without their classic ownership: it is written wherever missing.
    for (std::size_t n = 0; n < FirstRunValues::StarterCars.size(); ++n)
        if (!prefs.hasKey(Prefs::CarPurchasedKey(n))) prefs.setInt(Prefs::CarPurchasedKey(n), FirstRunValues::StarterCars[n].owned);
}

void MainMenu::onStart() {
    HelperScript::deathCount = 0;
    eng::PrefStore& prefs = engine().prefs();
    if (prefs.getInt(Prefs::InitialCarsSetupComplete, 0) == 0) SetupAllCarsForTheFirstTime();
    carIndex = prefs.getInt(Prefs::selectedCarIndex, 0);
    for (int n = 0; n < 6; ++n) SetUpSelectedWheels(n);
    // A saved index outside the list shows no car instead of reading past the end.
    if (carIndex >= 0 && carIndex < static_cast<int>(carMeshObj.size()))
        if (eng::GameObject* m = carMeshObj[static_cast<std::size_t>(carIndex)].get()) {
            ShowroomCar::paint(*m, prefs.getString(Prefs::CarColorKey(static_cast<std::size_t>(carIndex)), ""));
            m->setActive(true);
        }
    engine().log().info(gameObject().name());
}

// There may be fewer models than the six onStart asks for: out-of-range numbers and empty slots
// return early. If no set can be fitted, selectedCarWheels keeps the previous instance.
void MainMenu::SetUpSelectedWheels(int currentCarIndex) {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(carMeshObj.size())) return;
    eng::GameObject* m = carMeshObj[static_cast<std::size_t>(currentCarIndex)].get();
    if (!m) return;
    wheelSetName = engine().prefs().getString(Prefs::CarWheelsKey(static_cast<std::size_t>(currentCarIndex)), "");
    engine().log().info("CarWheelsMenu/" + m->name() + "/" + wheelSetName);
    if (eng::GameObject* wheels = ShowroomCar::fitWheels(*m, wheelSetName, currentCarIndex)) selectedCarWheels = wheels;
}

void MainMenu::onUpdate() {
    const eng::Input& in = engine().input();
    // isDrag is still set here when a drag ends, because MouseDrag handles the release in the
    // later GUI pass.
    if (in.pointerUp() && !MouseDrag::isDrag) MouseUp(in.pointerPosition());
    if (!MouseDrag::isMousePressed) MenuTap::setTextures(menuButtonRenders, buttonTexture, 0);
}

void MainMenu::MouseUp(const eng::Vec2& position) {
    MenuTap::setTextures(menuButtonRenders, buttonTexture, 0);
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    hit = target;
    const std::string& name = target->name();
    if (name == "Play") {
        setActive(carSelection, true);
        gameObject().setActive(false);
    } else if (name == "more") {
        engine().app().openUrl(ProductInfo::LinkMoreGames);
    } else if (name == "RateUs") {
        engine().app().openUrl(ProductInfo::LinkRateUs);
    } else if (name == "Quit") {
        engine().app().quit();
    }
}
