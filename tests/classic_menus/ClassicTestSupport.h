/*
 * Builds a small working copy of the classic menus and drives it with simulated taps. The
 * constructor writes the catalogue files; start() then takes the engine from launch, registers
 * paints and wheel sets, builds the screens and runs a frame. Buttons are colliders kept by name
 * in one map, and tap() projects a button's position to the screen and queues a press and a
 * release there. Until start() has run, engine is null, so earlier preferences go through
 * launch.prefs(). The raw pointers only refer to objects made through the engine and don't own
 * them.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classic_menus/MainMenu.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/buyPopUP.h"
#include "classic_menus/carSelection.h"
#include "classic_menus/levelSelection.h"
#include "classic_menus/menuCarWheels.h"
#include "data/DataTestSupport.h"
#include "data/TotalCoins.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace classictest {

constexpr double kFrame = 1.0 / 60;
// The position in this list is the car index used in preference keys and by carSelection: CarB is
// car 1, so its speed is stored as car1Speed.
inline const char* const kCars[] = {"CarA", "CarB", "CarC"};

// Three catalogue cars (prices 1000, 5000, 8000) named as the showroom models.
inline void writeCatalogue(const std::string& dir) {
    using datatest::writeAsset;
    nlohmann::json cars = nlohmann::json::array();
    const int prices[] = {1000, 5000, 8000};
    for (int i = 0; i < 3; ++i) {
        const std::string name = kCars[i];
        // The paint and wheel lists are written under the same paths that the car entry below
        // refers to, so the two must change together.
        writeAsset(dir, "Paints/" + name, datatest::paintList({"Orange", "Red"}));
        writeAsset(dir, "Rims/" + name, datatest::wheelList({"_WS_1", "_WS_2", "_WS_3"}));
        nlohmann::json c = datatest::car(name, "Paints/" + name, "Rims/" + name, 25, 20, 15);
        // Sets the price on the finished entry. The garage tests rely on CarB costing 5000: 4999
        // coins are refused and 5000 are enough.
        c["Price"] = prices[i];
        cars.push_back(c);
    }
    writeAsset(dir, "SO_PlayerVehicles", datatest::catalogue(cars));
    writeAsset(dir, "SO_Colors", datatest::paintList({"Orange", "Red"}));
    writeAsset(dir, "SO_Wheels", datatest::wheelList({"_WS_1", "_WS_2"}));
    writeAsset(dir, "SO_MainManager",
               {{"type", "SO_MainManager"}, {"ControlType", 0}, {"QualityLevel", 2}, {"SfxVolume", 1.0},
                {"MusicVolume", 1.0}});
}

// The classic 3D menus of a menu scene, small: a camera looking along +z at
// a wall of named colliders (one per button), three showroom models with a
// "body" two levels down, the paint materials and menu wheel sets each car
// needs, the coin balance, the main menu, the garage, its purchase pop-up,
// the get-coins screen and the level selection. Taps land at a button's
// projected screen point, as a finger would.
struct ClassicScene {
    // Declared first, so its directory exists when the constructor body writes the catalogue into
    // it.
    datatest::Launch launch;
    eng::Engine* engine = nullptr;
    eng::Camera* camera = nullptr;
    TotalCoins* coins = nullptr;
    eng::GameObject* platform = nullptr;
    std::vector<eng::GameObject*> models;
    std::vector<eng::MeshRenderer*> bodies;
    eng::GameObject *menuObj = nullptr, *garageObj = nullptr, *popUpObj = nullptr, *inApp = nullptr,
                    *levelObj = nullptr, *spinner = nullptr, *garageButtons = nullptr;
    MainMenu* menu = nullptr;
    carSelection* garage = nullptr;
    buyPopUP* popUp = nullptr;
    levelSelection* levels = nullptr;
    // A later button of the same name replaces the earlier one here, though both objects stay in
    // the scene.
    std::map<std::string, eng::GameObject*> buttons;
    eng::TextMesh *speedLabel = nullptr, *handlingLabel = nullptr, *brakesLabel = nullptr, *priceLabel = nullptr,
                  *costLabel = nullptr;
    // Counts the buttons made so far and is not restarted per screen, so even buttons of screens
    // that are never on together get different places.
    int nextSlot = 0;

    ClassicScene() { writeCatalogue(launch.dir.path); }

    eng::GameObject& add(const std::string& name, eng::GameObject* parent, bool active = true) {
        eng::GameObject& o = engine->createObject(name, parent);
        o.setActive(active);
        return o;
    }

    // A button: a collider on the wall in front of the camera, each in its own place.
    eng::GameObject& button(const std::string& name, eng::GameObject* parent, bool active = true) {
        eng::GameObject& b = add(name, parent, active);
        // Nine buttons to a row, 2 apart across and 1.5 down. The eleventh button, paint, has slot
        // 10: column 1, row 1, which puts it at x = -8 + 2 = -6 and y = 4.5 - 1.5 = 3.
        const int col = nextSlot % 9, row = nextSlot / 9;
        ++nextSlot;
        b.transform().setPosition(eng::Vec3(-8 + 2.0f * static_cast<float>(col), 4.5f - 1.5f * static_cast<float>(row), 20));
        b.addComponent<eng::BoxCollider>(eng::Vec3(0), eng::Vec3(1, 1, 0.2f));
        buttons[name] = &b;
        return b;
    }

    void registerResources() {
        eng::Resources& r = engine->resources();
        for (const char* car : kCars) {
            const std::string name = car;
            // Gives paths such as CarColors/CarBColors/CarB_Red holding a material named CarB_Red.
            // The tests recognise a body's paint by that name.
            for (const char* colour : carSelection::colours)
                r.add<eng::Material>("CarColors/" + name + "Colors/" + name + "_" + colour,
                                     std::make_shared<eng::Material>(name + "_" + colour));
            // Six sets per car, one for each wheel button in the garage, although the catalogue
            // above lists only three. A fitted set carries its prefab's name with (Clone) added,
            // as in CarA_WS_2(Clone).
            for (int k = 1; k <= 6; ++k) {
                const std::string set = name + "_WS_" + std::to_string(k);
                r.addPrefab(
                    "CarWheelsMenu/" + name + "/" + set,
                    [](eng::GameObject& w) {
                        w.transform().setLocalPosition(eng::Vec3(0, 0.3f, 0.1f));
                        w.engine().createObject("FrontParent", &w);
                    },
                    set);
            }
        }
    }

    // Builds the scene with the garage (or the main menu) showing and runs one frame.
    void start(bool garageFirst = true) {
        engine = launch.engine.get();
        // Must come before the build, because the menus look up paints and wheel sets by path once
        // they run.
        registerResources();
        engine->build([&] { build(garageFirst); });
        engine->frame(kFrame);
    }

    void build(bool garageFirst) {
        eng::GameObject& cam = add("MenuCamera", nullptr);
        camera = &cam.addComponent<eng::Camera>();
        add("MouseDrag", nullptr).addComponent<MouseDrag>();
        eng::GameObject& balance = add("Coins", nullptr);
        coins = &balance.addComponent<TotalCoins>();
        coins->coinsTxt = &balance.addComponent<eng::TextMesh>();

        platform = &add("CarPlatform", nullptr);
        // The garage tests take this height as the lift at rest: the next arrow works here, but
        // does nothing at 10.9.
        platform->transform().setPosition(eng::Vec3(0, 14.2603f, 40));
        eng::GameObject& vehicles = add("Vehicles", platform);
        vehicles.addComponent<menuCarWheels>();
        models.clear();
        bodies.clear();
        for (const char* car : kCars) {
            // All models start off, so a model that is on later was switched on by a menu and not
            // by this set-up.
            eng::GameObject& m = add(car, &vehicles, false);
            eng::GameObject& body = add("body", &add("Body", &m));
            auto& renderer = body.addComponent<eng::MeshRenderer>();
            // Slot 0 is the paint and slot 1 the glass. Painting a car must replace slot 0 only.
            renderer.setMaterials({std::make_shared<eng::Material>(std::string(car) + "_Orange"),
                                   std::make_shared<eng::Material>("Glass")});
            models.push_back(&m);
            bodies.push_back(&renderer);
        }

        // Exactly one of the main menu and the garage ends up on after the build; the menu is on
        // when the garage was not asked for.
        menuObj = &add("MainMenuScreen", nullptr, !garageFirst);
        menu = &menuObj->addComponent<MainMenu>();
        menu->uiCamera = camera;
        for (eng::GameObject* m : models) menu->carMeshObj.emplace_back(m);
        for (const char* name : {"Play", "more", "RateUs", "Quit"}) button(name, menuObj);

        // Made switched off and turned on, if wanted, only in the last line of the build, when all
        // the references it uses are in place.
        garageObj = &add("CarSelection", nullptr, false);
        garage = &garageObj->addComponent<carSelection>();
        // The screens hold references to the ones they hand over to. Play in the main menu leads
        // to this object.
        menu->carSelection = *garageObj;
        garage->uiCamera = camera;
        garage->carPlatform = *platform;
        for (eng::GameObject* m : models) garage->carMeshObjs.emplace_back(m);
        garageButtons = &add("GarageButtons", garageObj);
        garage->buttonTexture = {"Normal", "Pressed"};
        for (const char* name : {"next", "previous", "reset"}) button(name, garageButtons);
        garage->nextBtn = *buttons["next"];
        garage->previousBtn = *buttons["previous"];
        garage->playButton = button("play", garageButtons);
        garage->buyButton = button("buycar", garageButtons);
        button("back", garageButtons);
        // Keeps the garage's back button reachable under a second key, because the level
        // selection's button takes over the plain key further down.
        buttons["garage/back"] = buttons["back"];
        // Has to stay ahead of the level selection's buttons, since after them the key back would
        // name the wrong object.
        for (const char* name : {"play", "buycar", "back", "reset"})
            buttons[name]->addComponent<eng::MeshRenderer>().setMaterial(std::make_shared<eng::Material>(name));
        // The loop above gives next and previous no renderer, and the list begins with two nulls
        // before the four buttons that have one.
        garage->buttonRenders = {nullptr, nullptr, buttons["play"]->getComponent<eng::MeshRenderer>(),
                                 buttons["buycar"]->getComponent<eng::MeshRenderer>(),
                                 buttons["back"]->getComponent<eng::MeshRenderer>(),
                                 buttons["reset"]->getComponent<eng::MeshRenderer>()};
        garage->priceTag = add("PriceTag", garageButtons);
        garage->paintButton = button("paint", garageButtons);
        garage->wheelsButton = button("wheels", garageButtons);
        garage->paintParent = add("PaintParent", garageButtons, false);
        garage->wheelsParent = add("WheelsParent", garageButtons, false);
        // The button carries the collider and takes the tap, while its child, named after the
        // colour, goes into colorButtons and is the object whose scale marks the current paint.
        for (const char* colour : carSelection::colours) {
            eng::GameObject& b = button(std::string("color") + colour, garage->paintParent.get());
            garage->colorButtons.emplace_back(&add(colour, &b));
        }
        // Here the button itself goes into the list, and the index is one less than the set
        // number: wheelButtons[0] is button_WS_1.
        for (int k = 1; k <= 6; ++k) garage->wheelButtons.emplace_back(&button("button_WS_" + std::to_string(k), garage->wheelsParent.get()));
        garage->upgradeSpeedButton = button("upgradeSpeed", garageButtons);
        garage->upgradeHandlingButton = button("upgradeHandling", garageButtons);
        garage->upgradeBrakesButton = button("upgradeBrakes", garageButtons);
        garage->upgradeCarButtons = {garage->upgradeSpeedButton, garage->upgradeHandlingButton, garage->upgradeBrakesButton};
        garage->paintPriceTagRed = add("TagRed", garageButtons);
        garage->wheelPriceTag_WS_3 = add("TagWS3", garageButtons);
        // Labels hang from the garage itself and not from GarageButtons, so hiding the buttons
        // doesn't switch the labels off.
        auto label = [&](const std::string& name) { return &add(name, garageObj).addComponent<eng::TextMesh>(); };
        speedLabel = label("Speed");
        handlingLabel = label("Handling");
        brakesLabel = label("Brakes");
        priceLabel = label("Price");
        garage->carSpeedDisplayText = speedLabel;
        garage->carSpeedDisplayTextOutline = label("SpeedOutline");
        garage->carHandlingDisplayText = handlingLabel;
        garage->carBrakesDisplayText = brakesLabel;
        garage->carPriceDisplayText = priceLabel;

        popUpObj = &add("BuyPopUp", nullptr, false);
        popUp = &popUpObj->addComponent<buyPopUP>();
        popUp->uiCamera = camera;
        popUp->carSelectionMenu = *garageObj;
        // These are the objects that the pop-up hides while it is open. A test that goes on after
        // a pop-up has to switch them back on itself.
        popUp->carSelectMenuGameObjects = {*garageButtons, garage->paintParent, garage->wheelsParent};
        costLabel = &add("Cost", popUpObj).addComponent<eng::TextMesh>();
        popUp->costText = costLabel;
        button("YES", popUpObj);
        button("NO", popUpObj);
        button("Frame", popUpObj);
        garage->buyPopUpObj = *popUpObj;

        // A bare object with no behaviour: the tests only ask whether the garage switched it on
        // when coins ran short.
        inApp = &add("InApp", nullptr, false);
        garage->InAPPMenu = *inApp;
        garage->menuObj = *menuObj;

        levelObj = &add("LevelSelection", nullptr, false);
        levels = &levelObj->addComponent<levelSelection>();
        levels->uiCamera = camera;
        levels->carSelection = *garageObj;
        spinner = &add("LoadingSpin", nullptr, false);
        levels->LadingSpin = *spinner;
        for (const char* name : {"highway", "city", "Desert", "japan", "Snow", "dayLight"}) button(name, levelObj);
        button("back", levelObj);  // the level selection's own back button
        garage->loadingLevelObj = *levelObj;

        // Done last, so the garage never comes on with some of its screens, labels or buttons
        // still unset.
        if (garageFirst) garageObj->setActive(true);
    }

    eng::Vec2 screenPoint(const std::string& name) {
        // at() throws for an unknown name, where the index operator would add a null entry and
        // hide a misspelt button. The point is found for a hidden button too, so a test must first
        // put the button's screen on.
        const eng::Vec3 p = camera->worldToScreenPoint(buttons.at(name)->transform().position());
        return eng::Vec2(p.x, p.y);
    }
    // For objects that can't be reached by name, such as a button whose key was taken by a later
    // one.
    eng::Vec2 screenPoint(eng::GameObject& object) {
        const eng::Vec3 p = camera->worldToScreenPoint(object.transform().position());
        return eng::Vec2(p.x, p.y);
    }

    // Press on one frame, release on the next, then one more frame.
    void tapAt(eng::Vec2 at) {
        engine->input().queuePointerButton(true, at);
        engine->frame(kFrame);
        // The release waits for a frame of its own, so that the menus see the button held down and
        // then let go, not both at once.
        engine->input().queuePointerButton(false, at);
        engine->frame(kFrame);
        // One more frame, so that screens switched by the release have run before the test looks
        // at them.
        engine->frame(kFrame);
    }
    void tap(const std::string& name) { tapAt(screenPoint(name)); }
    void tap(eng::GameObject& object) { tapAt(screenPoint(object)); }

    eng::PrefStore& prefs() { return engine->prefs(); }
    // The odd default tells a missing key from a stored 0.
    int stored(const std::string& key) { return prefs().getInt(key, -12345); }
    // Looks at the parents too: a button that is on inside a hidden group counts as not shown.
    bool shown(const std::string& name) { return buttons.at(name)->activeInHierarchy(); }
};

}  // namespace classictest
