/*
 * Builds the small scene the sound tests share: a SoundController wired to four audio sources, a
 * background object and clips that can be told apart by name. A test calls resetStatics() and
 * addScenes(), loads a scene, then constructs a SoundRig in it; the controller starts at the next
 * frame or by a direct onStart(). The rig owns nothing, so its pointers go stale once another
 * scene is loaded or the engine is destroyed.
 */
#pragma once
#include <memory>
#include <string>

#include "classic_menus/carSelection.h"
#include "data/SO_MainManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "run/CarController.h"
#include "sound/AudioManager.h"
#include "sound/SoundController.h"

namespace soundtest {

// A silent but non-empty clip. Each call makes a new object, so two clips of one name are equal by
// name and not by pointer.
inline eng::AudioClipPtr clip(const std::string& name) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->samples.assign(4410, 0.0f);
    return c;
}

inline void resetStatics() {
    eng::ClassStateRegistry::resetAll();
}

// The build list of the game: 0 splash and 1 menu are menu scenes, 2 on are levels.
inline void addScenes(eng::Engine& engine) {
    // The order of these calls sets the build indices the tests load by, so a scene inserted
    // earlier would shift them.
    engine.scenes().add("Splash", nullptr);
    engine.scenes().add("MainMenu", nullptr);
    engine.scenes().add("highway", nullptr);
    engine.scenes().add("MidNightCity", nullptr);
}

inline float sfxLevel() { return SO_MainManager::Instance()->SfxVolume; }

// A scene's sound controller with its four sources (one object each), every
// clip named after its field, and a background object.
struct SoundRig {
    eng::GameObject* root = nullptr;
    SoundController* sc = nullptr;
    eng::AudioSource* boost = nullptr;
    eng::AudioSource* brakes = nullptr;
    eng::AudioSource* woosh = nullptr;
    eng::AudioSource* generic = nullptr;
    eng::GameObject* bg = nullptr;

    // Runs no frame itself, so every field is set before the controller starts and a test can
    // still change some first.
    explicit SoundRig(eng::Engine& engine) {
        root = &engine.createObject("SoundController");
        sc = &root->addComponent<SoundController>();
        auto source = [&](const char* name) {
            eng::GameObject& o = engine.createObject(name, root);
            auto& s = o.addComponent<eng::AudioSource>();
            // Keeps a source quiet until the test or the controller plays it.
            s.setPlayOnAwake(false);
            return &s;
        };
        // Gets no clip here, so a null clip after the start means that no engine was chosen.
        boost = source("Boost");
        brakes = source("Brakes");
        woosh = source("Woosh");
        generic = source("Generic");
        bg = &engine.createObject("BgSounds");
        sc->boostAudioControl = boost;
        sc->brakesAudioControl = brakes;
        sc->overtakesWooshAudioControl = woosh;
        sc->genericAudioSource = generic;
        sc->BgSoundsObj = bg;

        sc->Slider = clip("Slider");
        sc->buttonsClickSound = clip("buttonsClickSound");
        sc->paintWheelsClickSound = clip("paintWheelsClickSound");
        sc->CarCrashSound = clip("CarCrashSound");
        sc->SkidMarkSound = clip("SkidMarkSound");
        sc->OvertakeWooshSound = clip("OvertakeWooshSound");
        sc->PoliceSound = clip("PoliceSound");
        sc->IceCreamTruckSound = clip("IceCreamTruckSound");
        sc->TrafficCarBump = clip("TrafficCarBump");
        sc->RoadSideBump = clip("RoadSideBump");
        sc->AccidentCarHornSound = clip("AccidentCarHornSound");
        sc->AccidentCarHornSound2 = clip("AccidentCarHornSound2");
        sc->checkpointSound = clip("checkpointSound");
        sc->coinHitSound = clip("coinHitSound");
        sc->coinHitSound2 = clip("coinHitSound2");
        sc->shiftGearSound = clip("shiftGearSound");
        sc->sedanEngineSound = clip("sedanEngineSound");
        sc->muscleEngineSound = clip("muscleEngineSound");
        sc->sportEngineSound = clip("sportEngineSound");
    }
};

}  // namespace soundtest
