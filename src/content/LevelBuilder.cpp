#include "content/LevelBuilder.h"

#include <algorithm>
#include <string>

#include "classic_menus/levelSelection.h"
#include "content/ClassicRunScreen.h"
#include "content/ContentLibrary.h"
#include "content/LevelTheme.h"
#include "content/LoadingPanel.h"
#include "content/ObjectBuilder.h"
#include "content/RunInterface.h"
#include "content/RunTemplates.h"
#include "content/SceneryBuilder.h"
#include "content/TrafficCars.h"
#include "data/MainManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "platform/system/AppServices.h"
#include "run/AccelerationIndicator.h"
#include "run/CarBoostHandler.h"
#include "run/GamePlayController.h"
#include "run/Visibility.h"
#include "run/carCamera.h"
#include "run_ui/ClassicRunCar.h"
#include "sound/AudioHandler.h"
#include "sound/AudioManager.h"
#include "sound/SoundController.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

// The order traffic templates come in: small cars most often, a heavy vehicle
// every few cars.
const std::vector<std::string>& trafficOrder() {
    static const std::vector<std::string> order{"SmallCar",      "Pickup",   "DeliveryVan", "Police-Car",
                                                "SmallCar",      "Bus",      "Ambulance",   "IceCreamtruck",
                                                "SmallCar",      "DeliverySemi", "Pickup",  "SchoolBus",
                                                "Armored",       "SmallCar", "TrailerAttach"};
    return order;
}

eng::AudioSource& source(ObjectBuilder& parent, const std::string& name, const eng::AudioClipPtr& clip, bool loop,
                         bool registerAsEffect) {
    ObjectBuilder o = parent.child(name);
    auto& s = o.add<eng::AudioSource>();
    s.setClip(clip);
    s.setLoop(loop);
    s.setPlayOnAwake(loop);
    if (registerAsEffect) o.add<AudioHandler>().AudioType = AudioHandler::AudioTypes::Sfx;
    return s;
}

void sound(eng::Engine& engine, ContentLibrary& lib) {
    const ClipLibrary& clips = lib.clips();
    ObjectBuilder host(engine, "SoundController");
    auto& sc = host.add<SoundController>();
    sc.overtakePopUpPrefab = engine.resources().prefab(RunTemplates::overtakePopUpPath);
    sc.Slider = clips.slider;
    sc.buttonsClickSound = clips.buttonClick;
    sc.paintWheelsClickSound = clips.paintWheelsClick;
    sc.CarCrashSound = clips.crash;
    sc.SkidMarkSound = clips.skid;
    sc.OvertakeWooshSound = clips.whoosh;
    sc.PoliceSound = clips.police;
    sc.IceCreamTruckSound = clips.iceCreamTruck;
    sc.TrafficCarBump = clips.trafficBump;
    sc.RoadSideBump = clips.roadSideBump;
    sc.AccidentCarHornSound = clips.horn1;
    sc.AccidentCarHornSound2 = clips.horn2;
    sc.checkpointSound = clips.checkpoint;
    sc.coinHitSound = clips.coinHit;
    sc.coinHitSound2 = clips.coinHit2;
    sc.shiftGearSound = clips.gearShift;
    sc.sedanEngineSound = clips.sedanEngine;
    sc.muscleEngineSound = clips.muscleEngine;
    sc.sportEngineSound = clips.sportEngine;
    // The sedan's engine model until the garage names another car.
    sc.rpmPitchDivisionFactor = 6000;
    sc.rpmVolumeDivisionFactor = 10000;
    sc.basePitch = 0.1f;
    sc.baseVolume = 0.3f;

    // The engine loop follows the revs alone, so it is not registered for the effects level.
    eng::AudioSource& engineLoop = source(host, "EngineSound", clips.sedanEngine, true, false);
    engineLoop.setVolume(0);
    eng::AudioSource& skid = source(host, "SkidSound", clips.skid, true, true);
    skid.setMute(true);
    sc.boostAudioControl = &engineLoop;
    sc.brakesAudioControl = &skid;
    sc.overtakesWooshAudioControl = &source(host, "OvertakeSound", nullptr, false, true);
    sc.genericAudioSource = &source(host, "EffectsSound", nullptr, false, true);

    // Background ambience, played as music; it restarts 0.05 s into the scene.
    ObjectBuilder bg = host.child("BgSounds");
    auto& ambience = bg.add<eng::AudioSource>();
    ambience.setClip(clips.ambience);
    ambience.setLoop(true);
    ambience.setVolume(0.5f);
    bg.add<AudioHandler>().AudioType = AudioHandler::AudioTypes::Music;
    bg.add<CarBoostHandler>();
    sc.BgSoundsObj = &bg.object();
}

}  // namespace

float LevelBuilder::drawDistance(int quality) {
    switch (quality) {
        case 0: return 160;
        case 1: return 260;
        case 3: return 800;
        default: return 500;
    }
}

eng::RenderSettings LevelBuilder::renderSettings(const LevelTheme& theme, int quality) {
    eng::RenderSettings r = theme.renderSettings();
    // Below High the fog closes in before the shorter draw distance, so the
    // cut-off never shows. Low's starts late: a fogged surface costs a
    // software GL more to fill, and Low only has to hide its cut-off.
    if (quality < 2) {
        r.fogEnd = std::min(r.fogEnd, drawDistance(quality) - 10);
        r.fogStart = std::min(r.fogStart, r.fogEnd * (quality == 0 ? 0.7f : 0.4f));
    }
    return r;
}

LevelBuilder::CameraRig LevelBuilder::cameraRig(const LevelTheme& theme) {
    const float x = 0.75f * theme.xStart;
    // 1: a far chase above the traffic; 2 (default): higher and steeper, the
    // car in the lower third, high enough that its steep pitch still shows
    // some 75 m of road ahead in a landscape window; 3: just ahead of the
    // bonnet, at bumper height.
    return {Vec3(x, 3.2f, -9.0f), Vec3(x, 5.2f, -9.6f), Vec3(x, 0.55f, 1.5f)};
}

void LevelBuilder::build(eng::Engine& engine, const LevelTheme& theme, const std::shared_ptr<ContentLibrary>& library,
                         eng::SceneSteps& steps) {
    ContentLibrary& lib = *library;
    const int quality = engine.app().qualityLevel();
    engine.render().settings() = renderSettings(theme, quality);

    // A classic run's car: the catalogue's selection is put back before the
    // settings host saves (this object comes first), and swapped for the
    // garage's car after the host has loaded it.
    if (levelSelection::classicRun)
        ObjectBuilder(engine, "ClassicRunCar").add<ClassicRunCar>().role = ClassicRunCar::Role::KeepTheSelectionSaved;
    // Settings first: the host loads the catalogue and settings as it is created.
    ObjectBuilder settings(engine, "MainManager");
    MainManager::addTo(settings.object());
    if (levelSelection::classicRun) settings.add<ClassicRunCar>();
    ObjectBuilder(engine, "AudioManager").add<AudioManager>();
    sound(engine, lib);
    ObjectBuilder(engine, "AccelerationIndicator").add<AccelerationIndicator>();

    ObjectBuilder sun(engine, "Directional Light");
    sun.euler(theme.sunEuler);
    auto& light = sun.add<eng::Light>();
    light.type = eng::LightType::Directional;
    light.color = theme.sunColor;
    light.intensity = theme.sunIntensity;

    // ---------------------------------------------------------- camera
    // The chase places and pitches the rig; the camera sits at its origin, so
    // the crash and bump shakes (of the camera's local position) ride on top
    // of the placement and of the end-of-run drift instead of replacing them.
    const CameraRig rig = cameraRig(theme);
    ObjectBuilder rigObject(engine, "CameraRig");
    rigObject.at(rig.offset2 + Vec3(0.25f * theme.xStart, 0, 0)).euler(19, 0, 0);
    ObjectBuilder cameraObject = rigObject.child("Main Camera");
    cameraObject.tag("MainCamera");
    auto& camera = cameraObject.add<eng::Camera>();
    camera.fieldOfView = 31;
    // A portrait window widens the view to about three lanes across; a
    // landscape one keeps the angle above.
    camera.minHorizontalFieldOfView = 46;
    camera.nearClip = 0.2f;
    camera.farClip = drawDistance(quality);
    if (quality == 0) camera.cullingMask &= ~(1u << ObjectBuilder::detailLayer);  // Low leaves the detail out
    camera.clearFlags = eng::CameraClearFlags::Skybox;
    camera.clearColor = theme.sky;
    auto& chase = cameraObject.add<carCamera>();
    chase.thisTransform = &rigObject.object();
    chase.offset1 = chase.offsetLimit1 = rig.offset1;
    chase.offset2 = chase.offsetLimit2 = rig.offset2;
    chase.offset3 = chase.offsetLimit3 = rig.offset3;
    chase.offset = rig.offset1;
    chase.offsetLimit = rig.offset1;
    const RunInterface::HeadUp hud = RunInterface::buildHeadUp(cameraObject, lib);

    // ---------------------------------------------------------- the endless road
    ObjectBuilder road(engine, "Road");
    auto& recycler = road.add<Visibility>();
    recycler.target = &cameraObject.object();
    recycler.TerrainSize = SceneryBuilder::tileLength;
    recycler.TerrainTiles = static_cast<float>(SceneryBuilder::tileCount);
    recycler.CameraMultiplier = 1;
    auto scenery = std::make_shared<SceneryBuilder>(theme, lib);
    const eng::Ref<eng::GameObject> roadRef(&road.object());
    const eng::Ref<Visibility> recyclerRef(&recycler);
    for (int i = 0; i < SceneryBuilder::tileCount; ++i) {
        steps.add([library, scenery, roadRef, recyclerRef, i] {
            if (!roadRef || !recyclerRef) return;
            // Tiles run from one tile behind the start line.
            ObjectBuilder tile = ObjectBuilder(*roadRef.get())
                                     .child("RoadTile_" + std::to_string(i))
                                     .at(0, 0, SceneryBuilder::tileLength * static_cast<float>(i - 1));
            ObjectBuilder content = tile.child("Content");
            scenery->fillTile(content, i);
            recyclerRef->LevelF.emplace_back(&tile.object());
        });
    }
    const eng::Ref<carCamera> chaseRef(&chase);
    steps.add([&engine, &theme, library, hud, chaseRef] { buildRun(engine, theme, *library, hud, chaseRef.get()); });
}

void LevelBuilder::buildRun(eng::Engine& engine, const LevelTheme& theme, ContentLibrary& lib,
                            const RunInterface::HeadUp& hud, carCamera* chase) {
    // ---------------------------------------------------------- interface
    ObjectBuilder endMenu(engine, "GameEndMenu");
    endMenu.active(false);
    // A level chosen in the classic level selection runs with the classic
    // controls and tally; any other with the panel run screen.
    if (levelSelection::classicRun)
        ClassicRunScreen::build(engine, lib, endMenu.object());
    else
        RunInterface::buildPanels(engine);
    LoadingPanel::build(engine);

    // ---------------------------------------------------------- the run
    ObjectBuilder placeholder(engine, "PlayerCar");
    placeholder.at(theme.xStart, 0, 0);

    ObjectBuilder controller(engine, "GameController");
    auto& run = controller.add<GamePlayController>();
    run.Lanes = theme.lanes();
    for (const auto& type : trafficOrder()) run.trafficCars.push_back(engine.resources().prefab(TrafficCars::path(type)));
    for (const auto& path : lib.playerCarPaths) run.playerCars.push_back(engine.resources().prefab(path));
    run.playerObj = &placeholder.object();
    run.gameEndMenu = &endMenu.object();
    run.TrafficLimit = theme.trafficLimit;
    run.SpawnsPerSecond = theme.spawnsPerSecond;
    run.trafficCarY = 0;
    run.trafficStartingPoint = 50;
    run.camScript = chase;
    run.distanceText = hud.distanceText;
    run.distanceTextOut = hud.distanceTextOut;
    run.speedText = hud.speedText;
    run.speedTextOut = hud.speedTextOut;
    run.gameOverTxt = hud.gameOverTxt;
    run.scoreText = hud.scoreText;
    run.scoreTextOut = hud.scoreTextOut;
    run.overtakesText = hud.overtakesText;
    run.highSpeedText = hud.highSpeedText;
    run.highSpeedTextOut = hud.highSpeedTextOut;
    run.textKmh = hud.textKmh;
    run.textM = hud.textM;
    run.HighSpeedUi = hud.HighSpeedUi;
    run.OvertakesUi = hud.OvertakesUi;
    run.inGameUI = hud.inGameUI;
}

}  // namespace content
