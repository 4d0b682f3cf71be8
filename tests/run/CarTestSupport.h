#pragma once
#include <string>

#include "data/DataAssets.h"
#include "data/HelperScript.h"
#include "data/SO_Colors.h"
#include "data/SO_MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "data/SO_Wheels.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"
#include "platform/audio/AudioSource.h"

namespace cartest {

constexpr float dt = 0.02f;

inline void resetCarStatics() {
    eng::ClassStateRegistry::resetAll();
    // The events keep their subscribers across resets; a test's cars are gone.
    CarController::gameEnded.clear();
    CarController::switchOnMagnetPower.clear();
    CarController::switchOFFMagnetPower.clear();
}

// A sound controller with its sources and the clips the car asks for; the
// one-shots it was asked for stay listed on its sources while no frame runs.
struct SoundRig {
    eng::GameObject& object;
    SoundController& sound;
    eng::AudioSource& generic;
    eng::AudioSource& skid;
    eng::AudioSource& engineLoop;

    explicit SoundRig(eng::Engine& e)
        : object(e.createObject("SoundController")),
          sound(object.addComponent<SoundController>()),
          generic(e.createObject("generic", &object).addComponent<eng::AudioSource>()),
          skid(e.createObject("skid", &object).addComponent<eng::AudioSource>()),
          engineLoop(e.createObject("engine", &object).addComponent<eng::AudioSource>()) {
        sound.genericAudioSource = &generic;
        sound.brakesAudioControl = &skid;
        sound.boostAudioControl = &engineLoop;
        sound.RoadSideBump = clip("RoadSideBump");
        sound.shiftGearSound = clip("shiftGear");
        skid.setMute(true);
        SoundController::Static = &sound;
    }
    static eng::AudioClipPtr clip(const std::string& name) {
        auto c = std::make_shared<eng::AudioClip>();
        c->name = name;
        c->samples.assign(44100, 0.0f);
        return c;
    }
    int played(const eng::AudioClipPtr& c) const {
        int n = 0;
        for (const auto& shot : generic.oneShots())
            if (shot.clip == c) ++n;
        return n;
    }
};

// A player car built by hand, driven by calling its fixed step directly (no
// frames run, so its set-up does not). The body is kinematic so that only
// the car's own code moves it.
struct HandBuiltCar {
    eng::Engine& engine;
    eng::GameObject& object;
    eng::Rigidbody& body;
    CarController& car;
    eng::GameObject* wheels[4];
    eng::GameObject* pivots[2];
    eng::GameObject* skid[4];  // left, right, left 2, right 2

    explicit HandBuiltCar(eng::Engine& e, bool secondSkidPair = false)
        : engine(e),
          object(e.createObject("TestCar(Clone)")),
          body(object.addComponent<eng::Rigidbody>()),
          car(object.addComponent<CarController>()) {
        body.isKinematic = true;
        eng::GameObject& carBody = e.createObject("carBody", &object);
        car.carBody = &carBody;
        const char* pivotNames[2] = {"RightFrontPivot", "LeftFrontPivot"};
        for (int i = 0; i < 2; ++i) {
            pivots[i] = &e.createObject(pivotNames[i], &object);
            car.frontWheels[static_cast<std::size_t>(i)] = pivots[i];
        }
        const char* wheelNames[4] = {"RightFront", "LeftFront", "RightBack", "LeftBack"};
        for (int i = 0; i < 4; ++i) {
            wheels[i] = &e.createObject(wheelNames[i], i < 2 ? pivots[i] : &object);
            car.wheelObjs[static_cast<std::size_t>(i)] = wheels[i];
        }
        const char* skidNames[4] = {"LeftSkid", "RightSkid", "LeftSkid2", "RightSkid2"};
        for (int i = 0; i < 4; ++i) {
            skid[i] = nullptr;
            if (i >= 2 && !secondSkidPair) continue;
            skid[i] = &e.createObject(skidNames[i], &object);
            skid[i]->setActive(false);
        }
        car.leftSkidMark = skid[0];
        car.rightSkidMark = skid[1];
        if (secondSkidPair) {
            car.leftSkidMark2 = skid[2];
            car.rightSkidMark2 = skid[3];
        }
        car.turnSpeed = 1;
        car.carSpeed = 2;
        car.wheelSpeed = 650;
        car.maxBrakesRotation = 2.6f;
        car.maxAccelerationRotation = 2.0f;
        car.rotationFactorZ = 0.65f;
        car.rotationFactorY = 0.8f;
        car.ControlType = ControlTypes::Buttons;
        CarController::xLimitLeft = -100;
        CarController::xLimitRight = 100;
    }

    // A gearbox of `gears` gears at Speed upgrade level af.
    void gearbox(int gears, float af) {
        car.maxGear = static_cast<float>(gears);
        CarController::accelerationFactor = af;
        CarController::maxSpeed = 70.0f + 1.4f * af;
    }

    // Makes this step's speed (stage 5) exactly s, with no drain before it:
    // the published speed is 0 and carSpeed x throttle x 2 = s.
    void speedThisStep(float s) {
        CarController::actualSpeed = 0;
        car.carSpeed = 0.5f;
        CarController::isDoubleSpeed = s;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) car.onFixedUpdate();
    }
};

}  // namespace cartest
