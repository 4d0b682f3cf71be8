/*
 * Builds two scenes out of engine objects: a splash with a fading logo, and a menu with a lit
 * showroom, a lift full of cars and the panels over it. The splash is made in one go. The menu
 * makes its settings host, camera, lights, panels and lift at once, then queues one step per car
 * and a closing step that hands the finished models to the classic menu. The queued steps share
 * the panel menu's `Vehicles` list: car steps append to it and the closing step reads it, so they
 * must run in the order they were added.
 */
#include "content/MenuScene.h"

#include <algorithm>
#include <string>

#include "classic_menus/GarageSwitch.h"
#include "classic_menus/LightChangeMenu.h"
#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/levelSelection.h"
#include "classic_menus/menuCarWheels.h"
#include "content/Catalogue.h"
#include "content/ClassicMenuScene.h"
#include "content/ContentLibrary.h"
#include "content/LoadingPanel.h"
#include "content/MenuInterface.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "content/PlayerCars.h"
#include "data/MainManager.h"
#include "data/Prefs.h"
#include "data/SO_PlayerVehicles.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiVehicleSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "run_ui/ClassicRunCar.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/ScreenNeverSleep.h"
#include "shell/SpalshScreen.h"
#include "sound/AudioHandler.h"
#include "sound/AudioManager.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Shared by the splash and menu cameras, so the background colour stays the same across the scene
// change.
const Color kBackdrop(0.06f, 0.07f, 0.1f);

// Slot 0 is the metal and slot 1 the top plate, in the order `showroom` passes the materials. The
// disc's top lies at y = 0, so the object's own height is the surface the cars stand on. The plate
// reaches 0.003, just proud of the disc, which keeps the two faces from flickering.
std::shared_ptr<eng::Mesh> platformMesh() {
    return ContentLibrary::mesh("ShowroomPlatform", [] {
        MeshBuilder b("ShowroomPlatform");
        b.slot(0).cylinder(Vec3(0, -0.08f, 0), 2.1f, 0.16f, Axis::Y, 32);
        b.slot(1).cylinder(Vec3(0, -0.002f, 0), 1.9f, 0.01f, Axis::Y, 32);
        b.slot(0).cylinder(Vec3(0, -2.2f, 0), 0.5f, 4.2f, Axis::Y, 12);  // the lift's column
        return b.build();
    });
}

// The showroom floor around the lift's shaft, its top at the rest height.
std::shared_ptr<eng::Mesh> floorMesh() {
    return ContentLibrary::mesh("ShowroomFloor", [] {
        MeshBuilder b("ShowroomFloor");
        // `hole` and `far` are half-widths. The front slab is centred at (40 + 2.2) / 2 = 21.1
        // with depth 37.8, so it runs from 2.2 to 40; the side slabs fill the 4.4 between front
        // and back. The opening must stay wider than the disc's radius of 2.1 for the lift to
        // pass. The top ends at -0.01, a hair under the platform's.
        const float hole = 2.2f, far = 40, t = 0.3f, y = -t * 0.5f - 0.01f;
        b.box(Vec3(0, y, (far + hole) * 0.5f), Vec3(2 * far, t, far - hole));
        b.box(Vec3(0, y, -(far + hole) * 0.5f), Vec3(2 * far, t, far - hole));
        b.box(Vec3((far + hole) * 0.5f, y, 0), Vec3(far - hole, t, 2 * hole));
        b.box(Vec3(-(far + hole) * 0.5f, y, 0), Vec3(far - hole, t, 2 * hole));
        return b.build();
    });
}

// The back walls: a dark half-ring of panels behind the lift.
std::shared_ptr<eng::Mesh> wallMesh() {
    return ContentLibrary::mesh("ShowroomWalls", [] {
        MeshBuilder b("ShowroomWalls");
        b.slot(0).box(Vec3(0, 4, -9), Vec3(30, 8, 0.3f));
        b.slot(0).box(Vec3(-9, 4, 0), Vec3(0.3f, 8, 30));
        // The wall's inner face is at -9 + 0.15 = -8.85 and the strip spans -8.85 to -8.75, so it
        // sits on the face. Moving a wall means moving its strip and the light panel too.
        b.slot(1).box(Vec3(0, 0.9f, -8.8f), Vec3(30, 0.08f, 0.1f));  // light strips
        b.slot(1).box(Vec3(-8.8f, 0.9f, 0), Vec3(0.1f, 0.08f, 30));
        return b.build();
    });
}

eng::GameObject& camera(eng::Engine& engine) {
    // A front three-quarter view of the car on the lift; at the low point the
    // car is below the bottom of the frame, under the floor.
    ObjectBuilder cam(engine, "Main Camera");
    // The angles follow from the position. Seen from (3.4, 5.6) the lift's axis is about 31
    // degrees off, hence a yaw of 180 + 31; over the 6.55 of floor distance a pitch of 7 drops
    // about 0.8, so the view centre is some 0.45 above the platform. Change the position and the
    // angles together.
    cam.tag("MainCamera").at(3.4f, MenuScene::platformRestHeight + 1.25f, 5.6f).euler(7, 211, 0);
    auto& c = cam.add<eng::Camera>();
    c.fieldOfView = 30;
    // A portrait window widens the view so the car still fits across it.
    c.minHorizontalFieldOfView = 46;
    c.nearClip = 0.2f;
    c.farClip = 200;
    c.clearFlags = eng::CameraClearFlags::SolidColor;
    c.clearColor = kBackdrop;
    return cam.object();
}

void lights(eng::Engine& engine) {
    // Starts from fresh settings and replaces the whole set, so values left by the scene before do
    // not carry over.
    eng::RenderSettings settings;
    settings.ambientColor = Color(0.32f, 0.34f, 0.4f);
    engine.render().settings() = settings;
    ObjectBuilder key(engine, "Directional Light");
    key.euler(48, 150, 0);
    auto& sun = key.add<eng::Light>();
    sun.type = eng::LightType::Directional;
    sun.color = Color(1, 0.97f, 0.92f);
    sun.intensity = 1.1f;
    ObjectBuilder spot(engine, "ShowroomSpot");
    // From 5 above the platform a 75 degree pitch moves the beam 5 / tan 75 = 1.34 back, so from z
    // = 1.5 it lands at about 0.16, close to the lift's centre.
    spot.at(0, MenuScene::platformRestHeight + 5, 1.5f).euler(75, 180, 0);
    auto& s = spot.add<eng::Light>();
    s.type = eng::LightType::Spot;
    s.color = Color(1, 0.95f, 0.85f);
    s.intensity = 1.4f;
    s.range = 14;
    s.spotAngle = 60;
}

// The lift with one model per catalogue car, each with its saved wheel set from
// "CarWheelsMenu/"; only the selected car is shown. The cars come in later
// steps, one a step.
eng::GameObject& showroom(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library,
                          const Catalogue& catalogue, UiMainMenu& menu, bool classic, eng::SceneSteps& steps) {
    // Builds the fixed set at once and returns the platform; the car models are left to the queued
    // steps. `menu` must exist already, because its `carPlatform` is set here and its `Vehicles`
    // list is filled by the steps.
    ContentLibrary& lib = *library;
    ObjectBuilder floor(engine, "ShowroomFloor");
    floor.at(0, MenuScene::platformRestHeight, 0)
        .mesh(floorMesh(), lib.material("ShowroomFloor", Color(0.16f, 0.17f, 0.2f)));
    ObjectBuilder walls(engine, "ShowroomWalls");
    walls.at(0, MenuScene::platformRestHeight, 0)
        .mesh(wallMesh(), {lib.material("ShowroomWall", Color(0.1f, 0.11f, 0.15f)),
                           lib.material("ShowroomStrip", Color(0.95f, 0.5f, 0.15f), ContentLibrary::unlit)});

    // A light panel on the back wall that swells a little as the showroom opens.
    ObjectBuilder lamp = walls.child("LightPanel").at(-2.2f, 2.6f, -8.8f);
    // The panel is 0.04 deep around z = -8.8, which leaves it 0.03 clear of the wall's face.
    lamp.mesh(ContentLibrary::mesh("ShowroomLightPanel",
                                   [] {
                                       MeshBuilder b("ShowroomLightPanel");
                                       b.box(Vec3(0), Vec3(2.4f, 0.5f, 0.04f));
                                       return b.build();
                                   }),
              lib.material("ShowroomLightPanel", Color(1, 0.93f, 0.8f), ContentLibrary::unlit));
    lamp.add<LightChangeMenu>();

    ObjectBuilder platform(engine, "CarPlatform");
    platform.at(0, MenuScene::platformRestHeight, 0).euler(0, 4.8f, 0);
    platform.mesh(platformMesh(), {lib.material("PlatformMetal", Color(0.3f, 0.31f, 0.34f)),
                                   lib.material("PlatformTop", Color(0.5f, 0.52f, 0.56f))});
    platform.add<ShowroomPlatformRotate>().target = &platform.object();
    menu.carPlatform = &platform.object();

    // The cars hang under the platform, so they sink, rise and turn with it.
    ObjectBuilder cars = platform.child("Vehicles");
    cars.add<menuCarWheels>();
    // The steps run after this function has returned, so they hold these checked handles and not
    // the local builder or the references.
    const eng::Ref<eng::GameObject> carsRef(&cars.object());
    const eng::Ref<UiMainMenu> menuRef(&menu);
    for (std::size_t i = 0; i < catalogue.cars.size(); ++i) {
        // The catalogue entry is copied and the library is held by its shared pointer, so neither
        // has to be kept alive by the caller until the step runs. The engine is held by reference
        // and must outlive the steps.
        steps.add([&engine, library, car = catalogue.cars[i], i, classic, carsRef, menuRef] {
            if (!carsRef || !menuRef) return;
            ObjectBuilder model = ObjectBuilder(*carsRef.get()).child(car.name).active(false);
            // A car with no paints in the catalogue falls back to the paint of its built-in
            // design.
            const Color paint = car.paints.empty() ? PlayerCars::design(car.name).paint : car.paints.front().color;
            PlayerCars::buildShowroomModel(model.object(), car.name, paint, *library);
            // Appended even when no wheel set follows, so entry i of `Vehicles` stays catalogue
            // car i as long as the steps run in order.
            menuRef->Vehicles.emplace_back(&model.object());

            // Saved ids count from 0 and prefab names from 1: id 2 gives a path ending in "_WS_3".
            // Without a settings instance, an entry for this car or its wheel data, the id stays 0
            // and set 1 is used.
            int wheels = 0;
            SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance();
            if (vehicles && i < vehicles->ClsCars.size() && vehicles->ClsCars[i].SO_VehicleWheels)
                wheels = vehicles->ClsCars[i].SO_VehicleWheels->CurWheelsId;
            std::string path = "CarWheelsMenu/" + car.name + "/" + car.name + "_WS_" + std::to_string(wheels + 1);
            if (classic) {
                // The classic main menu fits cars 0 to 5 itself; the others wear
                // their classic set from the start.
                if (i < 6) return;
                // Here the saved value is the set's whole name, not a number, and the default is
                // set 2.
                path = "CarWheelsMenu/" + car.name + "/" +
                       engine.prefs().getString(Prefs::CarWheelsKey(i), car.name + "_WS_2");
            }
            // If the prefab cannot be found or instantiated, the car stays in the list without a
            // wheel set.
            if (eng::PrefabRef prefab = engine.resources().prefab(path)) {
                if (eng::GameObject* set = engine.instantiate(prefab)) {
                    set->setParent(&model.object());
                    // Cleared after parenting, so the set sits at the model's origin whatever pose
                    // it had before; the scale is left alone.
                    set->transform().setLocalPosition(Vec3(0));
                    set->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
                    // Records the fitted set under the car's index; an index without a slot yields
                    // null and is skipped.
                    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(static_cast<int>(i))) *slot = set;
                }
            }
        });
    }
    return platform.object();
}

void music(eng::Engine& engine, ContentLibrary& lib) {
    ObjectBuilder bg(engine, "MenuMusic");
    auto& source = bg.add<eng::AudioSource>();
    source.setClip(lib.clips().ambience);
    source.setLoop(true);
    source.setPlayOnAwake(true);
    source.setVolume(0.4f);
    bg.add<AudioHandler>().AudioType = AudioHandler::AudioTypes::Music;
}

}  // namespace

void MenuScene::buildSplash(eng::Engine& engine) {
    engine.render().settings() = eng::RenderSettings{};
    ObjectBuilder cam(engine, "Main Camera");
    cam.tag("MainCamera");
    auto& c = cam.add<eng::Camera>();
    c.clearFlags = eng::CameraClearFlags::SolidColor;
    c.clearColor = kBackdrop;

    ObjectBuilder canvas(engine, "Canvas");
    auto& cv = canvas.add<eng::Canvas>();
    // The sizes below are in these units. Around the logo's centre the name spans -45 to 85, the
    // stripe -67 to -57 and the tagline -120 to -80, so the rows do not overlap and fit the 260
    // height.
    cv.setReferenceResolution(Vec2(1280, 720));
    // The logo fades in from transparent as one group: a badge with the name.
    ObjectBuilder logo = canvas.child("Logo").rect(Vec2(0.5f), Vec2(0.5f), Vec2(0, 20), Vec2(640, 260));
    logo.add<eng::CanvasGroup>().setAlpha(0);
    logo.child("Stripe").rect(Vec2(0.5f), Vec2(0.5f), Vec2(0, -62), Vec2(520, 10))
        .image(Color(0.85f, 0.35f, 0.08f, 1), "", false);
    logo.child("Name").rect(Vec2(0.5f), Vec2(0.5f), Vec2(0, 20), Vec2(640, 130))
        .label("OVERTAKE", 110, Color::rgba8(218, 184, 42));
    logo.child("Tagline").rect(Vec2(0.5f), Vec2(0.5f), Vec2(0, -100), Vec2(640, 40))
        .label("HIGHWAY RACING", 28, Color(0.8f, 0.84f, 0.9f, 1));

    ObjectBuilder splash(engine, "SplashScreen");
    splash.add<SpalshScreen>().logo = &logo.object();
}

// The caller has to run `steps` after this returns; until then the lift is empty and the classic
// menu, loading panel and music do not exist.
void MenuScene::buildMenu(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library,
                          const Catalogue& catalogue, eng::SceneSteps& steps) {
    // Settings first: the host loads the catalogue and settings as it is created.
    ObjectBuilder settings(engine, "MainManager");
    MainManager::addTo(settings.object());
    // After the host: the catalogue's selection comes back from a classic run.
    settings.add<ClassicRunCar>().role = ClassicRunCar::Role::GiveTheSelectionBack;
    ObjectBuilder(engine, "AudioManager").add<AudioManager>();
    ObjectBuilder(engine, "ScreenNeverSleep").add<ScreenNeverSleep>();

    // A level started from here next is a panel run unless the classic level
    // selection says otherwise.
    levelSelection::classicRun = false;
    // Read once and passed to both the car steps and the closing step, so they agree on who fits
    // the wheels of cars 0 to 5.
    const bool classic = GarageSwitch::ClassicChosen(engine.prefs());
    eng::GameObject& mainCamera = camera(engine);
    lights(engine);
    // One row of buttons serves all cars, so each count is the largest any car needs. Wheels start
    // from a minimum of 6: lists of 4 and 5 still give 6, while 4 and 8 give 8.
    std::size_t paints = 0, wheels = 6;
    for (const auto& car : catalogue.cars) paints = std::max(paints, car.paints.size());
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance())
        for (const auto& car : vehicles->ClsCars)
            if (car.SO_VehicleWheels) wheels = std::max(wheels, car.SO_VehicleWheels->ClsWheels.size());
    UiMainMenu& menu = MenuInterface::build(engine, static_cast<int>(paints), static_cast<int>(wheels));
    const eng::Ref<eng::GameObject> platform(&showroom(engine, library, catalogue, menu, classic, steps));
    UiVehicleSelection* coin = MenuInterface::coinGarage(menu);
    // The platform is ready now, but the car list is still empty and is copied over in the closing
    // step.
    if (coin) coin->carPlatform = platform;
    // After the cars: the classic menu takes the showroom's models.
    steps.add([&engine, library, platform, camera = eng::Ref<eng::GameObject>(&mainCamera),
               menuRef = eng::Ref<UiMainMenu>(&menu), classic] {
        // Gives up as a whole if the platform, camera or menu has gone since the step was queued.
        if (!platform || !camera || !menuRef) return;
        std::vector<eng::GameObject*> models;
        for (const auto& m : menuRef->Vehicles) models.push_back(m.get());
        if (UiVehicleSelection* coin = MenuInterface::coinGarage(*menuRef.get())) coin->Vehicles = menuRef->Vehicles;
        ClassicMenuScene::build(engine, *library, models, *platform.get(), *camera.get(), *menuRef.get(), classic);
        LoadingPanel::build(engine);
        music(engine, *library);
    });
}

}  // namespace content
