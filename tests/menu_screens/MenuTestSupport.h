/*
 * Supplies the scene the menu tests run on: a catalogue on disk, a launch with its store, and a
 * main menu wired to panels, buttons, showroom models and the lift. MenuScene's constructor clears
 * the statics and writes the assets; start() then takes the launch's engine, registers resources,
 * sets the balance, builds the objects and runs a frame. The pointers filled on the way belong to
 * that engine, so after a relaunch start() has to run again before another helper is used.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/menuCarWheels.h"
#include "data/DataTestSupport.h"
#include "data/MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiManager.h"
#include "menu_screens/UiVehicleColor.h"
#include "menu_screens/UiVehicleWheel.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/SceneLoader.h"
#include "sound/AudioManager.h"

namespace menutest {

// A frame of 1/60 s is shorter than the 0.02 s fixed step, so frames and fixed steps do not match
// one to one: 6 frames cover 5 steps.
constexpr double kFrame = 1.0 / 60;

// The menu classes keep state in statics, such as carIndex, goDown and the fitted wheels. Without
// this call it would outlive the engine and reach the next test in the same process.
inline void resetStatics() {
    eng::ClassStateRegistry::resetAll();
}

// Three cars with two paints ("Orange", "Red") and two wheel sets each:
// Alpha (price 1000, stats 25/20/15), Beta (5000, 30/35/20) and Gamma (8000,
// speed already at its maximum of 100).
inline void writeCatalogue(const std::string& dir) {
    using datatest::writeAsset;
    // Each car refers to its own paint and wheel assets, so choosing or unlocking an entry on one
    // car leaves the others as they were.
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        writeAsset(dir, std::string("Paints/") + name, datatest::paintList({"Orange", "Red"}));
        writeAsset(dir, std::string("Rims/") + name, datatest::wheelList({"_WS_1", "_WS_2"}));
    }
    // The three numbers are speed, handling and brakes. No price is set for Alpha here, so it
    // keeps the one datatest::car writes, while Beta and Gamma override theirs.
    nlohmann::json alpha = datatest::car("Alpha", "Paints/Alpha", "Rims/Alpha", 25, 20, 15);
    nlohmann::json beta = datatest::car("Beta", "Paints/Beta", "Rims/Beta", 30, 35, 20);
    beta["Price"] = 5000;
    nlohmann::json gamma = datatest::car("Gamma", "Paints/Gamma", "Rims/Gamma", 100, 40, 40);
    gamma["Price"] = 8000;
    writeAsset(dir, "SO_PlayerVehicles", datatest::catalogue({alpha, beta, gamma}));
    writeAsset(dir, "SO_Colors", datatest::paintList({"Orange", "Red"}));
    writeAsset(dir, "SO_Wheels", datatest::wheelList({"_WS_1", "_WS_2"}));
    writeAsset(dir, "SO_MainManager",
               {{"type", "SO_MainManager"}, {"ControlType", 0}, {"QualityLevel", 2}, {"SfxVolume", 1.0},
                {"MusicVolume", 1.0}});
}

// The panel main menu over a showroom, in a launch with an SQLite store:
// panels, buttons named as the menu expects, two paint and two wheel
// buttons, one showroom model per car (a "body" two levels down wearing
// "<Car>_Orange"), and the lift at rest height. start() builds it with the
// given bank balance and runs the first frame.
struct MenuScene {
    datatest::Launch launch;
    // Not owned. It is null until start() and stale after launch.relaunch() until start() runs
    // again.
    eng::Engine* engine = nullptr;
    UiMainMenu* menu = nullptr;
    ShowroomPlatformRotate* lift = nullptr;
    eng::GameObject* root = nullptr;
    eng::GameObject* platform = nullptr;
    std::vector<eng::GameObject*> models;
    // Entry i is the painted renderer of models[i].
    std::vector<eng::MeshRenderer*> bodies;
    std::vector<eng::GameObject*> paintButtons, wheelButtons;
    std::shared_ptr<eng::Material> orange, red;
    // Points into the menu component, so it is gone when the menu is destroyed.
    UiMainMenu::ClsUi* ui = nullptr;

    MenuScene() {
        // The assets are written here and not in start(), so a relaunch finds the same catalogue
        // and only the preferences carry changes from one launch to the next.
        resetStatics();
        writeCatalogue(launch.dir.path);
    }
    ~MenuScene() {
        // The engine goes first, because its objects may still use the statics while they are torn
        // down; clearing earlier could leave new state behind.
        launch.engine.reset();
        resetStatics();
    }

    eng::GameObject& add(const std::string& name, eng::GameObject* parent, bool active = true) {
        eng::GameObject& o = engine->createObject(name, parent);
        o.setActive(active);
        return o;
    }

    void registerResources() {
        eng::Resources& r = engine->resources();
        // Paint materials carry the car's name, as the shipped ones do (the
        // paint tests use car Alpha).
        orange = std::make_shared<eng::Material>("Alpha_Orange");
        red = std::make_shared<eng::Material>("Alpha_Red");
        // The path holds only the paint's name, while the material carries car and paint. Tests
        // compare a body's material with these same pointers, so they are kept as members.
        r.add<eng::Material>("CarColors/Orange", orange);
        r.add<eng::Material>("CarColors/Red", red);
        for (const char* set : {"_WS_1", "_WS_2"}) {
            const std::string name = std::string("Car") + set;
            // The set name forms both the path and the object name, so "_WS_1" becomes
            // WheelSets/Car/Car_WS_1 and the fitted copy is called "Car_WS_1(Clone)".
            r.addPrefab(
                "WheelSets/Car/" + name,
                [](eng::GameObject& w) {
                    // Values other than the defaults let a test see that fitting keeps the
                    // prefab's own offset and scale under the car.
                    w.transform().setLocalPosition(eng::Vec3(0, 0.3f, 0.1f));
                    w.transform().setLocalScale(eng::Vec3(0.5f));
                    // One child whose name contains "Parent", which fitting turns, and one without
                    // it, which must keep its rotation.
                    w.engine().createObject("FrontParent", &w);
                    w.engine().createObject("Rim", &w);
                },
                name);
        }
    }

    void start(int moneyInBank = 0) {
        // Read again on each start, since a relaunch replaces the engine.
        engine = launch.engine.get();
        registerResources();
        // Past the first launch, whose reset would zero the balance.
        engine->prefs().setInt("FirstGameRun", 1);
        // Stored before the build, so the components find the balance when they start.
        engine->prefs().setInt("MoneyInBank", moneyInBank);
        engine->build([&] { build(); });
        // The first frame lets the built components start, so texts, bars and buttons are filled
        // in when start() returns.
        engine->frame(kFrame);
    }

    void build() {
        // A second start() in one test would otherwise append to pointers from the earlier scene,
        // and models[0] would name a dead object.
        models.clear();
        bodies.clear();
        paintButtons.clear();
        wheelButtons.clear();
        MainManager::addTo(add("MainManager", nullptr));
        platform = &add("Platform", nullptr);
        // Rest height lies above 11, the height the menu's next button asks for, so a press can
        // start the lift right away.
        platform->transform().setPosition(eng::Vec3(0, ShowroomPlatformRotate::restHeight, 0));
        lift = &platform->addComponent<ShowroomPlatformRotate>();
        lift->target = *platform;

        root = &add("MenuCanvas", nullptr);
        menu = &root->addComponent<UiMainMenu>();
        ui = &menu->Ui;
        // The menu reads its height limits from the same object the lift moves.
        menu->carPlatform = *platform;
        auto& p = ui->Panels;
        p.MainMenu = add("MainMenu", root);
        p.VehicleSelection = add("VehicleSelection", root);
        p.LevelSelection = add("LevelSelection", root);
        p.Settings = add("Settings", root);
        // Panels that open on demand start hidden, so a test can see them open.
        p.Quit = add("Quit", root, false);
        p.Buy = add("Buy", root, false);
        p.FreeCash = add("FreeCash", root, false);
        p.Paints = add("Paints", root, false);
        p.Wheels = add("Wheels", root, false);
        auto& b = ui->Buttons;
        eng::GameObject* vs = p.VehicleSelection.get();
        // FncBtnPress receives just a transform and tells buttons apart by object name. The names
        // therefore matter even where they differ from the field, as with Btn_BuyVehicle for Buy
        // and Btn_UpgradeBrakes for UpgradeBraking.
        b.VehicleSelection = add("Btn_VehicleSelection", p.MainMenu.get());
        b.LevelSelection = add("Btn_LevelSelection", vs);
        b.Buy = add("Btn_BuyVehicle", vs);
        b.NextVehicle = add("Btn_NextVehicle", vs);
        b.PrevVehicle = add("Btn_PrevVehicle", vs);
        b.Paints = add("Btn_Paints", vs);
        b.Wheels = add("Btn_Wheels", vs);
        b.UpgradeSpeed = add("Btn_UpgradeSpeed", vs);
        b.UpgradeHandling = add("Btn_UpgradeHandling", vs);
        b.UpgradeBraking = add("Btn_UpgradeBrakes", vs);
        auto group = [&](const std::string& name) { return &add(name, p.Settings.get()).addComponent<eng::CanvasGroup>(); };
        b.Accelerometer = group("Btn_Accelerometer");
        b.Buttons = group("Btn_Buttons");
        b.SteeringWheel = group("Btn_SteeringWheel");
        b.Low = group("Btn_Low");
        b.Medium = group("Btn_Medium");
        b.High = group("Btn_High");
        b.Ultra = group("Btn_Ultra");
        auto image = [&](const std::string& name) {
            auto* i = &add(name, vs).addComponent<eng::Image>();
            // Bars start empty so that the first animation step can be worked out from 0.
            i->setFillAmount(0);
            return i;
        };
        ui->Sliders.Speed = image("SpeedBar");
        ui->Sliders.Handling = image("HandlingBar");
        ui->Sliders.Braking = image("BrakingBar");
        auto text = [&](const std::string& name) { return &add(name, root).addComponent<eng::Text>(); };
        auto& t = ui->Texts;
        t.MoneyInBank = text("TxtMoney");
        t.Price = text("TxtPrice");
        t.Speed = text("TxtSpeed");
        t.Handling = text("TxtHandling");
        t.Brakes = text("TxtBrakes");
        t.Paints = text("TxtPaints");
        t.Wheels = text("TxtWheels");
        t.Cost = text("TxtCost");
        t.NormalColor = eng::Color(1, 1, 1, 1);
        t.SelectedColor = eng::Color(1, 0.8f, 0, 1);
        ui->Toggles.Sfx = &add("Sfx", p.Settings.get()).addComponent<eng::Toggle>();
        ui->Toggles.Music = &add("Music", p.Settings.get()).addComponent<eng::Toggle>();
        ui->OtherUi.PriceTag = add("PriceTag", vs);

        // Buttons named against their order: the order is what counts.
        menu->VehicleColorsParent = p.Paints;
        // Only the parents are given. The menu fills VehicleColors and VehicleWheels from their
        // children, in contrast to Vehicles, which is filled by hand below.
        menu->VehicleWheelsParent = p.Wheels;
        for (const char* name : {"Paint Z", "Paint A"}) {
            eng::GameObject& button = add(name, p.Paints.get());
            // The uneven size shows that marking grows a button from its own scale and not from a
            // fixed one. Wheel buttons keep the default scale of 1.
            button.transform().setLocalScale(eng::Vec3(0.8f, 0.9f, 1));
            auto& c = button.addComponent<UiVehicleColor>();
            c.ImgColor = &add("Swatch", &button).addComponent<eng::Image>();
            c.PriceTag = add("Tag", &button);
            paintButtons.push_back(&button);
        }
        for (const char* name : {"Wheel Z", "Wheel A"}) {
            eng::GameObject& button = add(name, p.Wheels.get());
            auto& w = button.addComponent<UiVehicleWheel>();
            w.ImgWheel = &add("Picture", &button).addComponent<eng::Image>();
            w.PriceTag = add("Tag", &button);
            wheelButtons.push_back(&button);
        }
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            // Models start inactive, so an active one was switched on by the menu.
            eng::GameObject& model = add(name, nullptr, false);
            eng::GameObject& chassis = add("Chassis", &model);
            eng::GameObject& body = add("body", &chassis);
            auto glass = std::make_shared<eng::Material>("Glass");
            // The slot to repaint is known by its material's name, car and paint. "Glass" does not
            // match and has to survive a repaint.
            bodies.push_back(&body.addComponent<eng::MeshRenderer>(std::vector<std::shared_ptr<eng::Material>>{
                std::make_shared<eng::Material>(std::string(name) + "_Orange"), glass}));
            models.push_back(&model);
            menu->Vehicles.emplace_back(&model);
        }
    }

    SO_PlayerVehicles& vehicles() { return *SO_PlayerVehicles::Instance(); }
    eng::PrefStore& prefs() { return engine->prefs(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    // A menu button press as its router hands it over.
    void press(const eng::Ref<eng::GameObject>& button) { menu->FncBtnPress(button->transform()); }
    // Makes a new object with the given name for each press, so it also works for buttons the
    // scene does not contain.
    void press(const std::string& name) {
        eng::GameObject& o = add(name, root);
        menu->FncBtnPress(o.transform());
    }
    // The answer is carried by the object's name alone: Btn_BuyYes completes what was prepared and
    // Btn_BuyNo drops it.
    void confirm(bool yes) {
        eng::GameObject& o = add(yes ? "Btn_BuyYes" : "Btn_BuyNo", ui->Panels.Buy.get());
        menu->FncPurchaseCompleted(o.transform());
    }
    // The shown car switches as the platform would at its low point.
    void nextCar() {
        // The car switches only while the platform is below 10.3, so it is held at 10.2 for the
        // call and then put back at rest. The switch also sets ComeUp, which is cleared here, or
        // the lift would start rising in the next frames.
        platform->transform().setPosition(eng::Vec3(0, 10.2f, 0));
        menu->FncShowNextcar();
        platform->transform().setPosition(eng::Vec3(0, ShowroomPlatformRotate::restHeight, 0));
        ShowroomPlatformRotate::ComeUp = false;
    }
    // An unset reference counts as hidden. Only the object's own flag is read, so a button inside
    // a closed panel can still count as shown.
    bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeSelf(); }
};

}  // namespace menutest
