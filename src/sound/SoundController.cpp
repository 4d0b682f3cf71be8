/*
 * Turns game events into one-shot sounds and the player car's revs into the pitch and volume of a
 * looping engine source. onStart picks the engine constants by car name outside the menu scenes,
 * publishes the instance through Static and then has AudioManager apply the saved levels. After
 * that each fixed step reads CarController::RPM and recomputes the engine sound from those
 * constants. Sources are checked before use, so a scene may leave some of them unset and merely
 * lose those sounds.
 */
#include "sound/SoundController.h"

#include "classic_menus/carSelection.h"
#include "data/IfPresent.h"
#include "data/SO_MainManager.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "run/CarController.h"
#include "sound/AudioManager.h"

#include <algorithm>

eng::Ref<SoundController> SoundController::Static;

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("SoundController", &SoundController::ResetStatics);
}  // namespace

namespace {

// The clip is a pointer to member because the table is shared and constant while the clips belong
// to each controller; applyEngineTable resolves it against its own instance.
struct EngineModel {
    eng::AudioClipPtr SoundController::*clip;
    float pitchDivision, volumeDivision, basePitch, baseVolume;
};

// At 6000 revs the sedan gets pitch 0.1 + 6000/6000 = 1.1 and volume 0.3 + 6000/10000 = 0.9.
const EngineModel sedan{&SoundController::sedanEngineSound, 6000, 10000, 0.1f, 0.3f};
const EngineModel sport{&SoundController::sportEngineSound, 4800, 20000, 0.1f, 0.2f};
const EngineModel muscle{&SoundController::muscleEngineSound, 4000, 18000, 0.45f, 0.3f};

// The engine of a car by its garage name; nullptr keeps the scene's settings.
const EngineModel* engineModelFor(const std::string& carName) {
    // An empty name, as when no car has been chosen, counts as a sedan. Names must match exactly,
    // including case.
    if (carName.empty() || carName == "Classic" || carName == "BMW" || carName == "Mitsu") return &sedan;
    if (carName == "Lambo") return &sport;
    if (carName == "Mustang" || carName == "Truck") return &muscle;
    return nullptr;
}

}  // namespace

void SoundController::ResetStatics() { Static.reset(); }

bool SoundController::isMenuScene() const {
    const int index = engine().scenes().activeIndex();
    return index == 0 || index == 1;
}

void SoundController::applyEngineTable() {
    const EngineModel* model = engineModelFor(carSelection::carTransformName);
    if (!model) return;
    if (boostAudioControl) boostAudioControl->setClip(this->*(model->clip));
    // The constants are replaced even when there is no engine source to take the clip.
    rpmPitchDivisionFactor = model->pitchDivision;
    rpmVolumeDivisionFactor = model->volumeDivision;
    basePitch = model->basePitch;
    baseVolume = model->baseVolume;
}

void SoundController::onStart() {
    if (boostAudioControl) boostAudioControl->setVolume(0);
    RPM = 0;
    const bool menu = isMenuScene();
    if (!menu) applyEngineTable();
    volume = 0.399f;
    // The controller that starts last is the one callers reach.
    Static = this;
    if (menu) {
        if (boostAudioControl) boostAudioControl->setVolume(0);
        setActive(BgSoundsObj, false);
    }
    if (AudioManager* manager = AudioManager::Instance()) manager->FncCheckAudioSettings();
}

void SoundController::onFixedUpdate() { UpdateEngineSound(); }

// The effects level only switches the engine sound's updating on or off; it is
// not multiplied in.
void SoundController::UpdateEngineSound() {
    const SO_MainManager* settings = SO_MainManager::Instance();
    const float sfxLevel = settings ? settings->SfxVolume : 1.0f;
    // Returning here leaves RPM, pitch, volume and the source itself at their last values.
    if (sfxLevel <= 0) return;
    RPM = CarController::RPM;
    if (RPM > 0) {
        // The divisors must not be 0 here. The table's are not, but a car outside the table
        // depends on the values set in the scene.
        pitch = basePitch + RPM / rpmPitchDivisionFactor;
        volume = baseVolume + RPM / rpmVolumeDivisionFactor;
    } else {
        pitch = 0;
        volume = 0;
    }
    if (boostAudioControl) {
        boostAudioControl->setVolume(volume);
        // Only the value sent to the source is clamped; the field keeps the raw result. A sedan at
        // 1200 revs has pitch 0.3 and plays at 0.4.
        boostAudioControl->setPitch(std::clamp(pitch, 0.4f, 2.5f));
    }
}

void SoundController::playOnGeneric(const eng::AudioClipPtr& clip, float volumeScale) {
    if (genericAudioSource) genericAudioSource->playOneShot(clip, volumeScale);
}

void SoundController::PlayButtonClickSound() {
    // Outside the two menu scenes the request is dropped silently.
    if (isMenuScene()) playOnGeneric(buttonsClickSound, 1);
}

void SoundController::PlayPaintWheelClickSound() {
    if (isMenuScene()) playOnGeneric(paintWheelsClickSound, 1);
}

void SoundController::PlayCheckpointSound() { playOnGeneric(checkpointSound, 2); }
void SoundController::PlayCarCrashSound() { playOnGeneric(CarCrashSound, 1.5f); }

void SoundController::PlayAccidentCarHornSound() {
    const int pick = engine().random().range(0, 2);
    playOnGeneric(pick == 0 ? AccidentCarHornSound : AccidentCarHornSound2, 1);
}

void SoundController::PlayTrafficCarBump() { playOnGeneric(TrafficCarBump, 1.5f); }
void SoundController::PlayRoadSideBump() { playOnGeneric(RoadSideBump, 1); }
void SoundController::playCoinHit() { playOnGeneric(coinHitSound, 3); }
void SoundController::playCoinHit2() { playOnGeneric(coinHitSound2, 1); }
void SoundController::playPoliceSound() { playOnGeneric(PoliceSound, 1); }
void SoundController::playIceCreamTruckSound() { playOnGeneric(IceCreamTruckSound, 3); }
void SoundController::PlaySlider() { playOnGeneric(Slider, 1); }
void SoundController::PlayShiftGearSound() { playOnGeneric(shiftGearSound, 2); }

// The argument is accepted for the callers' sake; the woosh always plays at 2.5.
void SoundController::PlayOvertakeWooshSound(float /*volume*/) {
    if (!overtakesWooshAudioControl) return;
    // The random pitch is set on the whole source, so the woosh has its own and the generic
    // one-shots keep theirs.
    overtakesWooshAudioControl->setPitch(engine().random().range(0.8f, 1.6f));
    overtakesWooshAudioControl->playOneShot(OvertakeWooshSound, 2.5f);
}

void SoundController::StopOvertakeWooshSound() {
    if (overtakesWooshAudioControl) overtakesWooshAudioControl->setMute(true);
}

void SoundController::PlaySkidMarkSound(float skidVolume) {
    if (!brakesAudioControl) return;
    // The volume is set before unmuting so the loop is not heard at the level of the previous
    // skid.
    brakesAudioControl->setVolume(skidVolume);
    brakesAudioControl->setMute(false);
}

void SoundController::StopSkidMarkSound() {
    if (brakesAudioControl) brakesAudioControl->setMute(true);
}
